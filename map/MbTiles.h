// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A raster MBTiles file (an SQLite database of map tiles, as tilemaker or mbutil make them
// from OpenStreetMap data), opened read-only so that Rovana never changes it.
class CMbTiles final {
public:
    CMbTiles();
    ~CMbTiles();
    CMbTiles(const CMbTiles&) = delete;
    CMbTiles& operator=(const CMbTiles&) = delete;

    // Opens the file, or keeps it open when it is the one already open and unchanged.
    // False, with nothing open, when it is missing, no MBTiles file, or holds vector tiles.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return !m_path.isEmpty(); }

    // The file's own credit line, as plain text; empty when it has none.
    QString Attribution() const { return m_attribution; }

    // The tile at zoom z, column x and row y counted from the top (as web maps count them;
    // the file counts rows from the bottom). Past the file's deepest zoom, the part of its
    // deepest tile that covers the place, scaled up. Empty when the file has no such tile.
    QByteArray Tile(int z, int x, int y);

private:
    QByteArray StoredTile(int z, int x, int y);

    QString m_connection; // the Qt SQL connection's name, one per object
    QString m_path;       // empty while closed
    QDateTime m_modified;
    qint64 m_size = 0;
    QString m_attribution;
    int m_maxZoom = -1;
};

// The MIME type of tile bytes (PNG, JPEG or WebP) found from the bytes themselves; empty
// for anything else.
QByteArray TileContentType(const QByteArray& bytes);
