// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MbTiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

Q_LOGGING_CATEGORY(lcMbTiles, "rovana.map.mbtiles")

// Tiles scaled up from more than this many zoom levels above show nothing useful.
constexpr int kMaxScaleUpLevels = 8;

QString NewConnectionName() {
    // The atomic counter gives each object its own connection name ("rovana-mbtiles-0",
    // "rovana-mbtiles-1", ...). Qt keys SQL connections by name, so two open files never collide.
    static std::atomic<int> next{0};
    return QStringLiteral("rovana-mbtiles-%1").arg(next++);
}

QString Metadata(QSqlDatabase& db, const QString& name) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT value FROM metadata WHERE name = ?"));
    query.addBindValue(name);
    // Empty when the query fails or the metadata table has no such name.
    return query.exec() && query.next() ? query.value(0).toString().trimmed() : QString();
}

} // namespace

QByteArray TileContentType(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "image/jpeg";
    // WebP is found only with at least 12 bytes: "RIFF" at offset 0 and "WEBP" at offset 8.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    return {};
}

CMbTiles::CMbTiles() : m_connection(NewConnectionName()) {}

CMbTiles::~CMbTiles() {
    Close();
}

bool CMbTiles::Open(const QString& path) {
    const QFileInfo file(path);
    // Same path, modification time and size means the file is kept open without touching SQLite.
    // Calling Open again on each script request is therefore cheap, and it still picks up a file
    // that was replaced.
    if (IsOpen() && path == m_path && file.lastModified() == m_modified && file.size() == m_size)
        return true;
    Close();
    if (!file.isFile())
        return false;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        qCWarning(lcMbTiles) << "no SQLite driver for Qt: the map's tile file" << path << "is not read";
        return false;
    }
    // The inner braces end every QSqlDatabase and QSqlQuery copy before removeDatabase runs below;
    // Qt wants a connection out of use when it is removed.
    bool usable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            qCWarning(lcMbTiles) << "cannot open the map's tile file" << path << db.lastError().text();
        } else if (const QString format = Metadata(db, QStringLiteral("format")).toLower();
                   format == QLatin1String("pbf") || format == QLatin1String("mvt")) {
            // A format of "pbf" or "mvt" means vector tiles, which cannot be served as images.
            qCWarning(lcMbTiles) << path << "holds vector tiles; the map shows raster tiles only";
        } else {
            QSqlQuery query(db);
            // MAX over an empty tiles table yields NULL, so a file with the table but no rows is
            // also refused.
            if (query.exec(QStringLiteral("SELECT MAX(zoom_level) FROM tiles")) && query.next() &&
                !query.value(0).isNull()) {
                m_maxZoom = query.value(0).toInt();
                m_attribution = Metadata(db, QStringLiteral("attribution"));
                usable = true;
            } else {
                qCWarning(lcMbTiles) << path << "is no MBTiles file with tiles in it";
            }
        }
    }
    // Close has already cleared m_path, so after a failure IsOpen stays false.
    if (!usable) {
        QSqlDatabase::removeDatabase(m_connection);
        m_maxZoom = -1;
        m_attribution.clear();
        return false;
    }
    m_path = path;
    m_modified = file.lastModified();
    m_size = file.size();
    return true;
}

void CMbTiles::Close() {
    if (!IsOpen())
        return;
    // Passing false fetches the named connection without opening it again.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
    m_path.clear();
    m_attribution.clear();
    m_maxZoom = -1;
}

QByteArray CMbTiles::StoredTile(int z, int x, int y) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT tile_data FROM tiles WHERE zoom_level = ? AND tile_column = ? AND "
                                 "tile_row = ?"));
    query.addBindValue(z);
    query.addBindValue(x);
    // The file counts rows from the bottom. At z = 2, web row 0 is file row 3.
    query.addBindValue((1 << z) - 1 - y);
    if (!query.exec() || !query.next())
        return {};
    const QByteArray bytes = query.value(0).toByteArray();
    // Stored bytes that are not PNG, JPEG or WebP come back empty.
    return TileContentType(bytes).isEmpty() ? QByteArray() : bytes;
}

QByteArray CMbTiles::Tile(int z, int x, int y) {
    // Limiting z to 30 keeps 1 << z inside int.
    if (!IsOpen() || z < 0 || z > 30 || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z))
        return {};
    if (z <= m_maxZoom)
        return StoredTile(z, x, y);

    // Example: m_maxZoom 14 and z 16 give levels 2. The tile at zoom 14, position (x >> 2, y >>
    // 2), is loaded. A 256-pixel width gives part 64, and mask 3 picks which 64-pixel square
    // inside it is wanted.
    const int levels = z - m_maxZoom;
    if (levels > kMaxScaleUpLevels)
        return {};
    QImage ancestor;
    if (!ancestor.loadFromData(StoredTile(m_maxZoom, x >> levels, y >> levels)) || ancestor.width() <= 0)
        return {};
    const int part = ancestor.width() >> levels;
    // A tile too narrow to split into 2^levels parts, or one that is not square, gives nothing.
    if (part < 1 || ancestor.height() != ancestor.width())
        return {};
    const int mask = (1 << levels) - 1;
    const QImage scaled =
        ancestor.copy((x & mask) * part, (y & mask) * part, part, part)
            .scaled(ancestor.width(), ancestor.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The scaled tile is always returned as PNG, whatever format the file stores.
    return scaled.save(&buffer, "PNG") ? png : QByteArray();
}
