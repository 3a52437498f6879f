// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/OnlineTiles.h"

#include "map/MbTiles.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcOnlineTiles, "rovana.map.online")

constexpr int kCacheKiB = 48 * 1024;
// A transfer that moves no bytes for 20 seconds is aborted by Qt; when this happens before any
// HTTP status arrives, Fetch's handler counts it as an unreachable server.
constexpr int kTransferTimeoutMs = 20000;
// How long a server that could not be reached is left alone.
constexpr int kOfflinePauseMs = 30000;

bool IsLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

// The memory cache's cost is counted in KiB (see the insert in Fetch), so kCacheKiB holds about 48
// MiB of tiles.
COnlineTiles::COnlineTiles(QObject* parent) : QObject(parent) {
    m_cache.setMaxCost(kCacheKiB);
    SetCacheFolder(DefaultCacheFolder());
}

// Empty when the platform gives no generic cache location; SetCacheFolder then keeps tiles in
// memory only.
QString COnlineTiles::DefaultCacheFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/rovana/tiles");
}

void COnlineTiles::SetCacheFolder(const QString& folder) {
    // Cleared first so StoredTile never reads a disk cache that setCache below has already
    // replaced.
    m_diskCache = nullptr;
    if (folder.isEmpty()) {
        m_network.setCache(nullptr);
        return;
    }
    auto* disk = new QNetworkDiskCache(&m_network);
    disk->setCacheDirectory(folder);
    disk->setMaximumCacheSize(kDiskCacheBytes);
    m_network.setCache(disk); // takes it, and drops the one before
    m_diskCache = disk;
    qCInfo(lcOnlineTiles) << "map tiles are kept in" << folder;
}

// Reads the disk cache directly, past its freshness rules, so an expired tile still comes back.
// Stored bytes for which TileContentType gives no type come back empty.
QByteArray COnlineTiles::StoredTile(const QString& address) {
    if (!m_diskCache)
        return {};
    // QNetworkDiskCache::data hands the device to the caller; the unique_ptr deletes it. Null
    // means nothing is stored for this address.
    const std::unique_ptr<QIODevice> stored(m_diskCache->data(QUrl(address)));
    const QByteArray bytes = stored ? stored->readAll() : QByteArray();
    return TileContentType(bytes).isEmpty() ? QByteArray() : bytes;
}

void COnlineTiles::SayUnreachable(const QString& reason) {
    // Once, not once a tile: a map asks for a dozen tiles at a time.
    if (m_saidUnreachable)
        return;
    // Reset by SetAddress and by any answer from the server, so a later outage is reported again.
    m_saidUnreachable = true;
    qCWarning(lcOnlineTiles).noquote() << "the map's tile server cannot be reached (" + reason +
                                              "); the map shows the tiles seen before and its world map";
}

QByteArray COnlineTiles::UserAgent() {
    return QByteArrayLiteral("Rovana/" ROVANA_VERSION " (dash-camera movie player; map beside the video)");
}

bool COnlineTiles::SetAddress(const QString& address) {
    m_address.clear();
    m_cache.clear();
    m_offline = false;
    m_saidUnreachable = false;
    if (address.isEmpty())
        return false;
    const QUrl url(address);
    const bool secure = url.scheme() == QLatin1String("https");
    const bool local = url.scheme() == QLatin1String("http") && IsLoopback(url.host());
    if (!url.isValid() || !(secure || local) || !address.contains(QLatin1String("{z}")) ||
        !address.contains(QLatin1String("{x}")) || !address.contains(QLatin1String("{y}"))) {
        qCWarning(lcOnlineTiles) << "not a tile address the map may use:" << address;
        return false;
    }
    m_address = address;
    return true;
}

void COnlineTiles::Fetch(int z, int x, int y, QObject* requester, Answer answer) {
    if (!IsEnabled())
        return answer({});
    // For z=3, x=4, y=2 each placeholder becomes 3, 4 and 2. The filled address is the key in both
    // caches.
    QString address = m_address;
    address.replace(QLatin1String("{z}"), QString::number(z))
        .replace(QLatin1String("{x}"), QString::number(x))
        .replace(QLatin1String("{y}"), QString::number(y));
    // A memory hit answers at once, before Fetch returns, as do the disabled and offline cases.
    if (const QByteArray* cached = m_cache.object(address))
        return answer(*cached);
    // During the pause after a failure no request goes out and only the disk cache answers. The
    // first Fetch after kOfflinePauseMs tries the server again.
    if (m_offline && !m_offlineUntil.hasExpired())
        return answer(StoredTile(address));
    m_offline = false;

    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setTransferTimeout(kTransferTimeoutMs);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network.get(request);
    // Goes null once the requester is destroyed. The abort connected below still makes the reply
    // emit finished, and the handler then drops it unanswered.
    QPointer<QObject> alive(requester);
    // The page no longer wants the tile (it scrolled away, or the page went): stop fetching.
    connect(requester, &QObject::destroyed, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply, alive, address, answer = std::move(answer)] {
        // Deferred so that reply stays usable for the rest of this handler.
        reply->deleteLater();
        if (!alive)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An error with an HTTP status (404 or 500, say) means the server did answer. Only an
        // error with no status at all starts the offline pause.
        if (reply->error() != QNetworkReply::NoError && !status.isValid()) {
            // No answer from the server at all: the network or the server is down.
            SayUnreachable(reply->errorString());
            m_offline = true;
            m_offlineUntil.setRemainingTime(kOfflinePauseMs);
            return answer(StoredTile(address));
        }
        m_saidUnreachable = false;
        // The body of an HTTP error is discarded, so the answer is empty.
        const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        if (TileContentType(bytes).isEmpty())
            return answer({});
        // Cost is bytes/1024 with a floor of 1: a 25,600-byte tile costs 25 and a 300-byte one
        // costs 1. Empty or untyped answers are not cached, so they are asked for again.
        m_cache.insert(address, new QByteArray(bytes), qMax<qsizetype>(1, bytes.size() / 1024));
        answer(bytes);
    });
}
