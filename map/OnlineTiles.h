// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCache>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QObject>
#include <QString>

#include <functional>

// Map tiles from a tile server on the network (OpenStreetMap's by default), fetched by the
// program itself, so that the map page needs no network access of its own. Requests name
// Rovana and its version, as the server's usage policy asks. Tiles are kept in memory for
// the session and on disk in the user's cache folder, as long as the server's cache headers
// allow (a fresh tile is not asked for again); when the server cannot be reached, the tile
// seen last is shown however old, so a drive looked at once online shows its streets again
// offline. Tiles are only ever fetched as the map shows them, never in bulk. After a failure
// to reach the server, it is said once on the terminal and not asked again for a while: a
// machine without a network answers at once.
class COnlineTiles final : public QObject {
    Q_OBJECT

public:
    explicit COnlineTiles(QObject* parent = nullptr);

    // The tile address with {z}, {x} and {y} in it. Only https, or plain http to this
    // machine's loopback address; anything else, or empty, turns online tiles off.
    // Returns whether online tiles are on.
    bool SetAddress(const QString& address);
    bool IsEnabled() const { return !m_address.isEmpty(); }

    // Where tiles are kept on disk (made when needed), at most kDiskCacheBytes; empty keeps
    // them in memory only. By default the user's cache folder, ~/.cache/rovana/tiles.
    void SetCacheFolder(const QString& folder);
    static QString DefaultCacheFolder();
    static constexpr qint64 kDiskCacheBytes = 200 * 1024 * 1024;

    using Answer = std::function<void(const QByteArray& bytes)>;
    // Fetches the tile at zoom z, column x, row y (counted from the top). answer gets the
    // tile's bytes, or empty bytes when there is none to be had. If `requester` goes first,
    // the fetch is dropped and answer is never called.
    void Fetch(int z, int x, int y, QObject* requester, Answer answer);

    static QByteArray UserAgent();

private:
    // The tile on disk from an earlier answer, however old; empty when there is none.
    QByteArray StoredTile(const QString& address);
    void SayUnreachable(const QString& reason);

    QNetworkAccessManager m_network;
    QNetworkDiskCache* m_diskCache = nullptr; // owned by m_network
    QString m_address;
    QCache<QString, QByteArray> m_cache; // cost in KiB
    QDeadlineTimer m_offlineUntil{QDeadlineTimer::Forever};
    bool m_offline = false;
    bool m_saidUnreachable = false; // since the server last answered
};
