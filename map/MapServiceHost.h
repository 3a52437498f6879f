// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/MbTiles.h"

#include <QByteArray>
#include <QString>

class COnlineTiles;
class QObject;
class QWebEngineUrlRequestJob;

// The map service inside the program, at the host that the map page's script address and
// marker base name (MapService.h). It answers from resources built into the program:
//   /maps/api/js          the Maps JavaScript API v3 subset the page uses, on Leaflet
//   /maps/basemap.js      the offline world map (Natural Earth land and borders)
//   /mapfiles/marker*.png the start (S), end (E) and plain marker pins
//   /tiles/Z/X/Y          the map's tiles: from an MBTiles file (ROVANA_MBTILES, else
//                         Skin/map.mbtiles beside the program), else from the online tile
//                         server (unless ROVANA_ONLINE_TILES=0); where neither has one, the
//                         world map shows through.
class CMapServiceHost final {
public:
    // parent owns the network side.
    explicit CMapServiceHost(QObject* parent);

    // Where online tiles come from (see COnlineTiles::SetAddress); kOnlineTileAddress unless
    // changed or ROVANA_ONLINE_TILES is 0. Empty: no online tiles.
    bool SetOnlineTileAddress(const QString& address);
    // Where online tiles are kept on disk (COnlineTiles::SetCacheFolder).
    void SetTileCacheFolder(const QString& folder);

    // Answers a request for `path` on this host.
    void Serve(QWebEngineUrlRequestJob* job, const QString& path);

private:
    QByteArray Script();
    void ServeTile(QWebEngineUrlRequestJob* job, int z, int x, int y);
    // Opens the MBTiles file the user gave, if any, and reopens it when it changed.
    void FindTileFile();

    CMbTiles m_tileFile;
    COnlineTiles* m_online;
};
