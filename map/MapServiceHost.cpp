// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapServiceHost.h"

#include "base/ProgramFolder.h"
#include "map/MapService.h"
#include "map/OnlineTiles.h"
#include "map/RovanaScheme.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QWebEngineUrlRequestJob>

namespace {

Q_LOGGING_CATEGORY(lcMapService, "rovana.map.service")

QString ToString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString AddressOnHost(const char* path) {
    return ToString(kMapHostScheme) + QStringLiteral("://") + ToString(kMapHostName) + QLatin1String(path);
}

// A file built into the program (map/web, or the pinned npm packages).
QByteArray Resource(const QString& name) {
    QFile file(QStringLiteral(":/mapweb/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcMapService) << "resource missing from the program:" << name;
        return {};
    }
    return file.readAll();
}

const QByteArray& BasemapScript() {
    // topojson-client, then the world map as a string for JSON.parse (faster to read than
    // the same data as a script literal), handed to the map script that asked for it.
    static const QByteArray script = [] {
        QByteArray json = Resource(QStringLiteral("countries-50m.json")).trimmed();
        json.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n").replace('\r', "\\r");
        return Resource(QStringLiteral("topojson-client.min.js")) +
               "\n;window.__rovanaBasemap && window.__rovanaBasemap(JSON.parse(\"" + json + "\"));\n";
    }();
    return script;
}

} // namespace

CMapServiceHost::CMapServiceHost(QObject* parent) : m_online(new COnlineTiles(parent)) {
    // ROVANA_ONLINE_TILES=0: the map never goes online (the tests, or a user who wants no
    // network traffic); it shows the MBTiles file and the world map.
    if (qEnvironmentVariable("ROVANA_ONLINE_TILES") != QLatin1String("0"))
        m_online->SetAddress(ToString(kOnlineTileAddress));
}

bool CMapServiceHost::SetOnlineTileAddress(const QString& address) {
    return m_online->SetAddress(address);
}

void CMapServiceHost::SetTileCacheFolder(const QString& folder) {
    m_online->SetCacheFolder(folder);
}

void CMapServiceHost::Serve(QWebEngineUrlRequestJob* job, const QString& path) {
    if (path == QLatin1String("/maps/api/js"))
        return ReplyWith(job, "text/javascript", Script());
    if (path == QLatin1String("/maps/basemap.js"))
        return ReplyWith(job, "text/javascript", BasemapScript());
    static const QRegularExpression marker(QStringLiteral("^/mapfiles/(marker[SE]?\\.png)$"));
    if (const auto match = marker.match(path); match.hasMatch())
        return ReplyWith(job, "image/png", Resource(match.captured(1)));
    static const QRegularExpression tile(QStringLiteral("^/tiles/(\\d{1,2})/(\\d{1,9})/(\\d{1,9})$"));
    if (const auto match = tile.match(path); match.hasMatch())
        return ServeTile(job, match.captured(1).toInt(), match.captured(2).toInt(),
                         match.captured(3).toInt());
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

QByteArray CMapServiceHost::Script() {
    FindTileFile();
    QStringList credits;
    if (m_tileFile.IsOpen() && !m_tileFile.Attribution().isEmpty())
        credits << m_tileFile.Attribution().toHtmlEscaped(); // the file's text, never markup
    if (m_online->IsEnabled())
        credits << QStringLiteral(
            "&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> "
            "contributors");
    static const QByteArray css = Resource(QStringLiteral("leaflet.css"));
    const QJsonObject config{
        {QStringLiteral("css"), QString::fromUtf8(css)},
        {QStringLiteral("tiles"), AddressOnHost("/tiles/{z}/{x}/{y}")},
        {QStringLiteral("tileAttribution"), credits.join(QStringLiteral(", "))},
        {QStringLiteral("basemap"), AddressOnHost("/maps/basemap.js")},
        {QStringLiteral("defaultIcon"), ToString(kMarkerBaseAddress) + QStringLiteral(".png")},
    };
    static const QByteArray leaflet = Resource(QStringLiteral("leaflet.js"));
    static const QByteArray api = Resource(QStringLiteral("maps-api.js"));
    // The player's own functions over the API (the rest of the trip), after it.
    static const QByteArray trip = Resource(QStringLiteral("trip-overlay.js"));
    // The parts maps-api.js builds on, each a factory it takes up as it starts.
    static const QByteArray parts =
        Resource(QStringLiteral("world-map.js")) + "\n;" + Resource(QStringLiteral("track-line.js")) + "\n;";
    // The API script ends by calling itself with ROVANA_MAP_CONFIG: the settings go there.
    static constexpr char kPlaceholder[] = "ROVANA_MAP_CONFIG";
    const qsizetype at = api.lastIndexOf(kPlaceholder);
    if (at < 0)
        return leaflet;
    return leaflet + "\n;" + parts + api.left(at) + QJsonDocument(config).toJson(QJsonDocument::Compact) +
           api.mid(at + qsizetype(sizeof kPlaceholder - 1)) + "\n;" + trip;
}

void CMapServiceHost::FindTileFile() {
    const QString fromEnvironment = qEnvironmentVariable("ROVANA_MBTILES");
    const QString besideProgram =
        QString::fromStdString(GetProgramFolder()) + QStringLiteral("/Skin/map.mbtiles");
    for (const QString& path : {fromEnvironment, besideProgram})
        if (!path.isEmpty() && m_tileFile.Open(path))
            return;
    m_tileFile.Close();
}

void CMapServiceHost::ServeTile(QWebEngineUrlRequestJob* job, int z, int x, int y) {
    if (z > 30 || x >= (1 << z) || y >= (1 << z))
        return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    const QByteArray stored = m_tileFile.Tile(z, x, y);
    if (!stored.isEmpty())
        return ReplyWith(job, TileContentType(stored), stored);
    m_online->Fetch(z, x, y, job, [job](const QByteArray& bytes) {
        if (bytes.isEmpty())
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        else
            ReplyWith(job, TileContentType(bytes), bytes);
    });
}
