#pragma once

#include <QByteArray>
#include <QCache>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <functional>

// Map tiles from a tile server on the network (OpenStreetMap's by default), fetched by the
// program itself, so that the map page needs no network access of its own. Requests name
// Rovana and its version, as the server's usage policy asks; tiles are kept in memory for
// the session, never on disk. After a failure to reach the server, tiles are not asked for
// again for a while: a machine without a network answers at once.
class COnlineTiles final : public QObject {
    Q_OBJECT

public:
    explicit COnlineTiles(QObject* parent = nullptr);

    // The tile address with {z}, {x} and {y} in it. Only https, or plain http to this
    // machine's loopback address; anything else, or empty, turns online tiles off.
    // Returns whether online tiles are on.
    bool SetAddress(const QString& address);
    bool IsEnabled() const { return !m_address.isEmpty(); }

    using Answer = std::function<void(const QByteArray& bytes)>;
    // Fetches the tile at zoom z, column x, row y (counted from the top). answer gets the
    // tile's bytes, or empty bytes when there is none to be had. If `requester` goes first,
    // the fetch is dropped and answer is never called.
    void Fetch(int z, int x, int y, QObject* requester, Answer answer);

    static QByteArray UserAgent();

private:
    QNetworkAccessManager m_network;
    QString m_address;
    QCache<QString, QByteArray> m_cache; // cost in KiB
    QDeadlineTimer m_offlineUntil{QDeadlineTimer::Forever};
    bool m_offline = false;
};
