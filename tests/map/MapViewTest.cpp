// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The map page in a real browser with the program's own map host: no network anywhere.
#include "gps/GpsLog.h"
#include "map/MapPage.h"
#include "map/MapPageFolder.h"
#include "map/RovanaScheme.h"
#include "tests/map/BrowserFixture.h"
#include "tests/map/TileServer.h"
#include "tests/map/TrackOfFixes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineProfile>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The colours of the offline world map, and of the track's red line (opacity 0.3) over it.
const QColor kLand(0xf2, 0xef, 0xe9);
const QColor kWater(0xaa, 0xd3, 0xdf);
QColor TrackOver(const QColor& under) {
    return QColor(int(std::lround(0.3 * 255 + 0.7 * under.red())), int(std::lround(0.7 * under.green())),
                  int(std::lround(0.7 * under.blue())));
}

bool Near(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string Text(const QColor& c) {
    return c.name().toStdString();
}

// The web map's tile (x, y) at zoom z that holds a place.
std::pair<int, int> TileOf(double latitude, double longitude, int z) {
    const double n = std::ldexp(1.0, z);
    const double lat = latitude * M_PI / 180;
    return {int((longitude + 180) / 360 * n), int((1 - std::asinh(std::tan(lat)) / M_PI) / 2 * n)};
}

QStringList g_console;
void KeepConsole(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "js")
        g_console.append(message);
}

class MapView : public BrowserFixture {
protected:
    void SetUp() override {
        BrowserFixture::SetUp();
        // No tile server unless a test gives one: the world map alone. Tiles kept on disk go
        // to the test's own folder.
        MapService().SetOnlineTileAddress({});
        MapService().SetTileCacheFolder(m_dir.filePath(QStringLiteral("tiles")));
        // The car marker image lies in Skin/ beside the page, as beside the program.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Skin")));
        const QString car = QString::fromStdString(GetStartPagePath()).replace("LOGO.html", "position.png");
        ASSERT_TRUE(QFile::copy(car, m_dir.filePath(QStringLiteral("Skin/position.png"))));
    }
    void TearDown() override {
        MapService().SetOnlineTileAddress({});
        MapService().SetTileCacheFolder({});
        qunsetenv("ROVANA_MBTILES");
    }

    static CMapServiceHost& MapService() {
        return CRovanaScheme::InstallOn(*QWebEngineProfile::defaultProfile()).MapService();
    }

    std::string WritePage(const CGpsTrack& track) {
        const std::string page = PathOf("Google-earth.html");
        EXPECT_TRUE(WriteMapPage(track, page));
        return page;
    }
    std::string WriteFile(const char* name, const QByteArray& text) {
        QFile file(QString::fromStdString(PathOf(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return PathOf(name);
    }

    QJsonValue Json(const std::string& expression) {
        return QJsonDocument::fromJson(Eval("JSON.stringify([" + expression + "])").toString().toUtf8())
            .array()
            .at(0);
    }
    bool WaitFor(const std::string& condition) {
        return WaitUntil([&] { return Eval(condition).toBool(); });
    }
    bool WaitForBasemap() {
        return WaitFor("document.getElementById('map_canvas').getAttribute('data-basemap') === 'drawn'");
    }

    // Where a place is on the view, in pixels.
    QPoint PixelOf(double latitude, double longitude) {
        const QJsonValue p =
            Json("(function () { var m = map._leaflet, r = m.getContainer().getBoundingClientRect(),"
                 " p = m.latLngToContainerPoint([" +
                 std::to_string(latitude) + ", " + std::to_string(longitude) +
                 "]); return [r.left + p.x, r.top + p.y]; })()");
        return QPoint(int(std::lround(p[0].toDouble())), int(std::lround(p[1].toDouble())));
    }
    QColor Colour(const QPoint& at) { return m_browser.grab().toImage().pixelColor(at); }
    // Waits until the view shows that colour there (tiles fade in; canvases draw on the next frame).
    bool Shows(const QPoint& at, const QColor& colour) {
        return WaitUntil([&] { return Near(Colour(at), colour); });
    }
};

// A day's log as the camera writes it: a few lines before the first fix, then a drive.
CGpsTrack RealTrack() {
    std::string log;
    for (int i = 0; i < 3; ++i)
        log += "01.02.15 10:20:0" + std::to_string(i) + " A 0.000000,N,0.000000,E\n";
    for (int i = 0; i < 120; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "01.02.15 10:%02d:%02d A %.6f,N,%.6f,E\n", 21 + i / 60, i % 60,
                      22.533333 + 0.0001 * i + 0.00002 * (i % 7), 114.050000 + 0.00012 * i);
        log += line;
    }
    CGpsTrack track;
    ParseGpsLog(track, log);
    return track;
}

// A written page of a real track: the line holds the track's fixes in order, the three
// markers stand at their records with their images and titles, and moveTo centres the map
// on the car and moves it there.
TEST_F(MapView, PageOfARealTrack) {
    const CGpsTrack track = RealTrack();
    ASSERT_EQ(track.count, 123);
    ASSERT_TRUE(LoadAndWait(WritePage(track)));

    // The page starts at the first fix with a position.
    int first = 0;
    while (track.records[first].longitude == 0)
        ++first;
    const QJsonArray line =
        Json("map._leaflet._layers && Object.values(map._leaflet._layers)"
             ".filter(function (l) { return l instanceof L.Polyline && !l.options.renderer; })"
             ".map(function (l) { return l.getLatLngs().map(function (p) { return [p.lat, p.lng]; }); })")
            .toArray();
    ASSERT_EQ(line.size(), 1);
    const QJsonArray points = line[0].toArray();
    ASSERT_EQ(points.size(), track.count - first);
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i][0].toDouble(), track.records[first + i].latitude, 1e-6) << i;
        EXPECT_NEAR(points[i][1].toDouble(), track.records[first + i].longitude, 1e-6) << i;
    }
    EXPECT_EQ(Json("map._leaflet.getZoom()").toInt(), 16);
    EXPECT_EQ(Json("map.getMapTypeId()").toString(), "hybrid");
    EXPECT_FALSE(Eval("document.body.innerText").toString().contains("Loading..."));

    // Each marker's point on screen (its image's corner plus its anchor) is its record's place.
    const auto markerAt = [&](const char* marker, int record, const char* title, const char* image,
                              QSize size, QPoint anchor) {
        SCOPED_TRACE(marker);
        const std::string m = std::string(marker);
        EXPECT_EQ(Json(m + ".getTitle()").toString(), title);
        EXPECT_EQ(Json(m + "._leaflet.getElement().title").toString(), title);
        EXPECT_TRUE(Json(m + "._leaflet.getElement().src").toString().endsWith(image));
        ASSERT_TRUE(WaitFor(m + "._leaflet.getElement().naturalWidth === " + std::to_string(size.width())));
        const QJsonValue box = Json("(function (r) { return [r.left, r.top, r.width, r.height]; })(" + m +
                                    "._leaflet.getElement().getBoundingClientRect())");
        EXPECT_EQ(QSize(box[2].toInt(), box[3].toInt()), size);
        const QPoint expected = PixelOf(track.records[record].latitude, track.records[record].longitude);
        EXPECT_NEAR(box[0].toDouble() + anchor.x(), expected.x(), 1.0);
        EXPECT_NEAR(box[1].toDouble() + anchor.y(), expected.y(), 1.0);
    };
    markerAt("marker_start", first, "Start from here !", "rovana://maps/mapfiles/markerS.png", {20, 32},
             {10, 30});
    markerAt("marker_end", track.count - 1, "End Point!", "rovana://maps/mapfiles/markerE.png", {20, 32},
             {10, 30});
    markerAt("marker_curr", first, "Car", "/Skin/position.png", {32, 39}, {16, 25});

    // moveTo with the texts the player sends.
    const int record = first + 60;
    char lat[32], lng[32];
    std::snprintf(lat, sizeof lat, "%.6f", track.records[record].latitude);
    std::snprintf(lng, sizeof lng, "%.6f", track.records[record].longitude);
    ASSERT_TRUE(CallScriptFunction("moveTo", lat, lng, nullptr, m_browser));
    markerAt("marker_curr", record, ("(" + std::string(lat) + " , " + std::string(lng) + ")").c_str(),
             "/Skin/position.png", {32, 39}, {16, 25});
    const auto expectCentredOnTheCar = [&] {
        const QPoint centre = PixelOf(track.records[record].latitude, track.records[record].longitude);
        const QJsonValue box = Json("(function (r) { return [r.left + r.width / 2, r.top + r.height / 2]; })("
                                    "map._leaflet.getContainer().getBoundingClientRect())");
        EXPECT_NEAR(centre.x(), box[0].toDouble(), 1.0);
        EXPECT_NEAR(centre.y(), box[1].toDouble(), 1.0);
    };
    expectCentredOnTheCar();

    // The same fix again, after the user dragged the map away, centres it again.
    Eval("map._leaflet.panBy([40, 30], { animate: false })");
    ASSERT_TRUE(CallScriptFunction("moveTo", lat, lng, nullptr, m_browser));
    expectCentredOnTheCar();
}

// A minute of play: the player moves the car twice a second, 120 fixes along a drive of some
// 700 pixels at the page's zoom. The car is always in view and the view follows it, but the
// map moves only when the car leaves the middle half of the view, a few times in all, not at
// every fix.
TEST_F(MapView, AMinuteOfPlayKeepsTheCarInViewAndMovesTheMapSeldom) {
    const CGpsTrack track = RealTrack();
    ASSERT_TRUE(LoadAndWait(WritePage(track)));
    int first = 0;
    while (track.records[first].longitude == 0)
        ++first;
    const QJsonValue view = Json("(function (r) { return [r.left, r.top, r.width, r.height]; })("
                                 "map._leaflet.getContainer().getBoundingClientRect())");
    const QRectF shown(view[0].toDouble(), view[1].toDouble(), view[2].toDouble(), view[3].toDouble());
    const QRectF middle =
        shown.adjusted(shown.width() / 4, shown.height() / 4, -shown.width() / 4, -shown.height() / 4);
    int moves = 0;
    QJsonValue centre = Json("[map.getCenter().lat(), map.getCenter().lng()]");
    for (int update = 0; update < 120; ++update) {
        SCOPED_TRACE("update " + std::to_string(update));
        const GpsRecord& fix = track.records[first + update * (track.count - first - 1) / 119];
        char lat[32], lng[32];
        std::snprintf(lat, sizeof lat, "%.6f", fix.latitude);
        std::snprintf(lng, sizeof lng, "%.6f", fix.longitude);
        ASSERT_TRUE(CallScriptFunction("moveTo", lat, lng, nullptr, m_browser));
        const QPoint car = PixelOf(fix.latitude, fix.longitude);
        ASSERT_TRUE(shown.contains(car)) << "the car out of view at " << car.x() << "," << car.y();
        EXPECT_TRUE(middle.adjusted(-2, -2, 2, 2).contains(car)) << "at " << car.x() << "," << car.y();
        const QJsonValue now = Json("[map.getCenter().lat(), map.getCenter().lng()]");
        moves += now != centre;
        centre = now;
    }
    EXPECT_GE(moves, 2) << "the view did not follow the car";
    EXPECT_LE(moves, 12) << "the view moved at most fixes";
}

// What the user sees: the red line over the world map's land and water. The page opens close
// in (zoom 16); the map is drawn out to zoom 9, where the estuary below Shenzhen shows.
TEST_F(MapView, TrackOverTheOfflineWorldMap) {
    const CGpsTrack track = TrackAlongLine(101, 22.35, 113.85, 0.004, 0.004);
    ASSERT_TRUE(LoadAndWait(WritePage(track)));
    ASSERT_TRUE(WaitForBasemap());
    Eval("map.setZoom(9)");
    ASSERT_EQ(Json("map.getZoom()").toInt(), 9);

    // Land is drawn over the map's water-coloured ground.
    const QPoint land = PixelOf(22.75, 114.05);  // Longhua, Shenzhen
    const QPoint water = PixelOf(22.25, 113.80); // Lingding Yang, the Pearl River's mouth
    EXPECT_TRUE(Shows(land, kLand)) << Text(Colour(land));
    EXPECT_TRUE(Shows(water, kWater)) << Text(Colour(water));
    // Along the line, away from the markers at its ends: red over the Nanshan peninsula,
    // Shenzhen Bay and Shenzhen. A few points fall on a coastline or a border.
    const QImage shot = m_browser.grab().toImage();
    int overLand = 0, overWater = 0, samples = 0;
    for (int i = 15; i <= 85; i += 2, ++samples) {
        const QColor seen = shot.pixelColor(PixelOf(22.35 + 0.004 * (i + 0.5), 113.85 + 0.004 * (i + 0.5)));
        overLand += Near(seen, TrackOver(kLand));
        overWater += Near(seen, TrackOver(kWater));
        EXPECT_GT(seen.red(), seen.green() + 30) << i << ": " << Text(seen);
    }
    EXPECT_GT(overLand, samples / 2);
    EXPECT_GE(overWater, 3);
    EXPECT_GE(overLand + overWater, samples * 3 / 4);

    // Close in, far from any coast, a tile is all land or all water: inland China, the
    // Caspian Sea (a hole in the land around it), and the open South China Sea.
    const struct {
        double latitude, longitude;
        const QColor& colour;
    } closeViews[] = {{28.2, 112.9, kLand}, {42.0, 50.5, kWater}, {18.0, 116.0, kWater}};
    for (const auto& view : closeViews) {
        SCOPED_TRACE(std::to_string(view.latitude) + ", " + std::to_string(view.longitude));
        Eval("map._leaflet.setView([" + std::to_string(view.latitude) + ", " +
             std::to_string(view.longitude) + "], 15, { animate: false })");
        const QPoint centre = PixelOf(view.latitude, view.longitude);
        for (const QPoint& at : {centre, centre + QPoint(70, 50), centre - QPoint(70, 50)})
            EXPECT_TRUE(Shows(at, view.colour)) << Text(Colour(at));
    }
}

// In a view smaller than the page's map box (as in the player's window), the tile credits
// move into what can be seen.
TEST_F(MapView, CreditsStayInAViewSmallerThanTheMap) {
    m_browser.resize(300, 330);
    ASSERT_TRUE(LoadAndWait(WritePage(TrackOfFixes({{22.5, 114.0}}))));
    const QJsonValue box =
        Json("(function (r) { return [r.right, r.bottom, window.innerWidth, window.innerHeight]; })"
             "(document.querySelector('.leaflet-control-attribution').getBoundingClientRect())");
    EXPECT_LE(box[0].toDouble(), box[2].toDouble());
    EXPECT_LE(box[1].toDouble(), box[3].toDouble());
    EXPECT_EQ(box[3].toInt(), 330);
}

// Tiles from an MBTiles file the user gave: shown where the file has them (and, past its
// deepest zoom, scaled up from it); elsewhere the world map shows through.
TEST_F(MapView, TilesFromAnMbTilesFile) {
    const double lat = 22.533333, lng = 114.05;
    const QString path = m_dir.filePath(QStringLiteral("map.mbtiles"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make-mbtiles"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("CREATE TABLE metadata (name TEXT, value TEXT)"));
        ASSERT_TRUE(
            query.exec("CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
                       "tile_data BLOB)"));
        ASSERT_TRUE(query.exec("INSERT INTO metadata VALUES ('format', 'png'), "
                               "('attribution', '<img src=x onerror=\"window.hacked=1\">Test tiles')"));
        const auto [x, y] = TileOf(lat, lng, 16);
        // The tile of the place and its neighbours left and right: the one above stays out.
        for (int dx = -1; dx <= 1; ++dx) {
            query.prepare("INSERT INTO tiles VALUES (16, ?, ?, ?)");
            query.addBindValue(x + dx);
            query.addBindValue((1 << 16) - 1 - y);
            query.addBindValue(SolidPng(QColor(200, 40, 200)));
            ASSERT_TRUE(query.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make-mbtiles"));
    qputenv("ROVANA_MBTILES", path.toLocal8Bit());

    ASSERT_TRUE(LoadAndWait(WritePage(TrackOfFixes({{lat, lng}}))));
    ASSERT_TRUE(WaitForBasemap());
    const QPoint place = PixelOf(lat, lng);
    const QPoint beside = place + QPoint(40, 0);
    EXPECT_TRUE(Shows(beside, QColor(200, 40, 200))) << Text(Colour(beside));
    const auto [x, y] = TileOf(lat, lng, 16);
    // The middle of the tile above, which the file does not have: the world map's land.
    const QPoint above = PixelOf(std::atan(std::sinh(M_PI * (1 - 2 * (y - 0.5) / 65536.0))) * 180 / M_PI,
                                 (x + 0.5) / 65536.0 * 360 - 180);
    if (above.y() > 20) {
        EXPECT_TRUE(Shows(above, kLand)) << Text(Colour(above));
    }

    // Zoom 17 is past the file's deepest tiles: they are scaled up.
    Eval("map.setZoom(17)");
    EXPECT_TRUE(Shows(PixelOf(lat, lng) + QPoint(40, 0), QColor(200, 40, 200)));
    // The file's credit line is text, never markup.
    const QString credits =
        Json("document.querySelector('.leaflet-control-attribution').textContent").toString();
    EXPECT_TRUE(credits.contains("<img src=x")) << credits.toStdString();
    EXPECT_EQ(Json("typeof window.hacked").toString(), "undefined");
}

// Online tiles are fetched by the program, naming Rovana and its version, and shown with
// OpenStreetMap's credit; they stay on disk, so with the server gone the map shows them again.
TEST_F(MapView, OnlineTiles) {
    CTileServer server(false, QColor(40, 160, 90), "Cache-Control: max-age=604800\r\n");
    ASSERT_TRUE(MapService().SetOnlineTileAddress(server.Address()));
    const double lat = 22.533333, lng = 114.05;
    ASSERT_TRUE(LoadAndWait(WritePage(TrackOfFixes({{lat, lng}}))));
    const QPoint beside = PixelOf(lat, lng) + QPoint(60, 30);
    EXPECT_TRUE(Shows(beside, QColor(40, 160, 90))) << Text(Colour(beside));

    ASSERT_FALSE(server.Requests().isEmpty());
    const auto [x, y] = TileOf(lat, lng, 16);
    bool placeAsked = false;
    for (const QByteArray& head : server.Requests()) {
        EXPECT_TRUE(head.contains("\r\nUser-Agent: Rovana/" ROVANA_VERSION " ")) << head.toStdString();
        placeAsked |=
            head.startsWith("GET /16/" + QByteArray::number(x) + "/" + QByteArray::number(y) + ".png ");
    }
    EXPECT_TRUE(placeAsked);
    const QString credits =
        Json("document.querySelector('.leaflet-control-attribution').innerHTML").toString();
    EXPECT_TRUE(
        credits.contains("href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors"))
        << credits.toStdString();

    server.Close();
    ASSERT_TRUE(MapService().SetOnlineTileAddress(server.Address())); // forgets the tiles in memory
    ASSERT_TRUE(LoadAndWait(WritePage(TrackOfFixes({{lat + 0.0001, lng}}))));
    const QPoint again = PixelOf(lat + 0.0001, lng) + QPoint(60, 30);
    EXPECT_TRUE(Shows(again, QColor(40, 160, 90))) << Text(Colour(again));

    // Only https leaves the machine.
    EXPECT_FALSE(MapService().SetOnlineTileAddress("http://tile.example.org/{z}/{x}/{y}.png"));
    EXPECT_TRUE(MapService().SetOnlineTileAddress("https://tile.example.org/{z}/{x}/{y}.png"));
}

// With the tile server unreachable (connections taken, never answered), nothing waits for
// it: the page is ready, its line and world map drawn, while the tiles still hang.
TEST_F(MapView, UnreachableTileServerHoldsNothingUp) {
    CTileServer blackHole(true);
    ASSERT_TRUE(MapService().SetOnlineTileAddress(blackHole.Address()));
    // In Guangzhou, on land.
    ASSERT_TRUE(LoadAndWait(WritePage(TrackAlongLine(50, 23.13, 113.26, 0.0001, 0.0001))));
    EXPECT_TRUE(Eval("!!document.querySelector('.leaflet-overlay-pane path[d]')").toBool());
    EXPECT_TRUE(WaitForBasemap());
    EXPECT_TRUE(WaitUntil([&] { return !blackHole.Requests().isEmpty(); }));
    const QPoint at = PixelOf(23.13, 113.26) + QPoint(60, 60);
    EXPECT_TRUE(Shows(at, kLand)) << Text(Colour(at));
}

// A call outside what the map offers is reported on the console and skipped; the rest of
// the page still draws.
TEST_F(MapView, UnknownCallsAreReportedAndSkipped) {
    const std::string page = WriteFile("unknown.html", R"html(<html><head>
<script src="rovana://maps/maps/api/js?sensor=false"></script>
<script>
var map, marker, line, reached = false;
function initialize() {
    var here = new google.maps.LatLng(22.5, 114.0);
    map = new google.maps.Map(document.getElementById('map_canvas'),
                              { zoom: 16, center: here, mapTypeId: google.maps.MapTypeId.ROADMAP, streetViewControl: false });
    var info = new google.maps.InfoWindow({ content: 'hello' });
    google.maps.event.addListener(map, 'click', function () { info.open(map); });
    marker = new google.maps.Marker({ position: here, title: 'Here', draggable: true });
    marker.setAnimation(google.maps.Animation.BOUNCE);
    map.setCenter('not a place');
    line = new google.maps.Polyline({ path: [here, new google.maps.LatLng(22.501, 114.001)], strokeColor: '#0000FF',
                                      geodesic: true });
    line.setMap(map);
    marker.setMap(map);
    reached = true;
}
</script></head>
<body onload="initialize()"><div id="map_canvas" style="width: 300px; height: 300px"></div></body></html>
)html");
    g_console.clear();
    m_browser.SetSilent(false);
    const QtMessageHandler previous = qInstallMessageHandler(KeepConsole);
    const bool loaded = LoadAndWait(page);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(loaded);

    EXPECT_TRUE(Eval("reached").toBool());
    EXPECT_TRUE(Eval("!!document.querySelector('.leaflet-overlay-pane path[d]')").toBool());
    EXPECT_EQ(Json("marker._leaflet.getElement().title").toString(), "Here");
    EXPECT_NEAR(Json("map.getCenter().lat()").toDouble(), 22.5, 1e-4);
    const QString console = g_console.join('\n');
    for (const char* what :
         {"google.maps.InfoWindow", "google.maps.event", "google.maps.Marker.setAnimation",
          "google.maps.Animation", "the Map option \"streetViewControl\"", "the Marker option \"draggable\"",
          "the Polyline option \"geodesic\"", "google.maps.Map.setCenter failed"})
        EXPECT_TRUE(console.contains(what)) << what << " not in:\n" << console.toStdString();
}

// A page in the user's cache folder (the player installed for all users) shows the car
// marker from the program's skin, through the link named Skin beside it.
TEST_F(MapView, PageInTheUsersCacheFindsTheSkinThroughItsLink) {
    const std::string folder = PathOf("cache/rovana");
    ASSERT_TRUE(PrepareMapPageFolder(folder, PathOf("Skin")));
    const std::string page = folder + "/Google-earth.html";
    ASSERT_TRUE(WriteMapPage(TrackOfFixes({{22.5, 114.0}, {22.6, 114.1}}), page));
    ASSERT_TRUE(LoadAndWait(page));
    EXPECT_TRUE(WaitFor("marker_curr._leaflet.getElement().naturalWidth === 32"));
}

// The page gets its own file and the images it names beside it: no other file, by no road.
TEST_F(MapView, PageReadsNoFileItWasNotGiven) {
    WriteFile("secret.txt", "secret");
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("photos"));
    QFile::copy(m_dir.filePath("Skin/position.png"), m_dir.filePath("photos/me.png"));
    const std::string page = WriteFile("probe.html", R"html(<html><head><script>
var results = {}, waiting = 0;
function note(name, value) { results[name] = value; }
function image(name, src) {
    ++waiting;
    var img = new Image();
    img.onload = function () { note(name, 'loaded'); --waiting; };
    img.onerror = function () { note(name, 'refused'); --waiting; };
    img.src = src;
}
function read(name, url) {
    ++waiting;
    fetch(url).then(function (r) { return r.ok ? r.text().then(function (t) { note(name, 'read ' + t.length); })
                                                 : note(name, 'refused'); })
              .catch(function () { note(name, 'refused'); })
              .then(function () { --waiting; });
    try {
        var x = new XMLHttpRequest();
        x.open('GET', url, false);
        x.send();
        note(name + ' (xhr)', x.status === 200 ? 'read ' + x.responseText.length : 'refused');
    } catch (e) { note(name + ' (xhr)', 'refused'); }
}
// A frame whose load is refused never loads: its text is looked at once the rest is done.
function frame(name, src) {
    var f = document.createElement('iframe');
    f.src = src;
    document.body.appendChild(f);
    frames.push(function () {
        try { note(name, f.contentDocument.body.textContent.indexOf('secret') >= 0 ? 'read' : 'refused'); }
        catch (e) { note(name, 'refused'); }
    });
}
var frames = [];
function settled() {
    if (waiting)
        return false;
    frames.forEach(function (look) { look(); });
    return true;
}
function probe() {
    image('car marker', 'Skin/position.png');
    image('photo beside', 'photos/me.png');
    image('up and out', 'Skin/../../probe.png');
    read('text beside', 'secret.txt');
    read('file address', 'file:///etc/hostname');
    frame('text in a frame', 'secret.txt');
}
</script></head><body onload="probe()">probe</body></html>
)html");
    ASSERT_TRUE(LoadAndWait(page));
    ASSERT_TRUE(WaitFor("settled()"));
    const QJsonObject results = Json("results").toObject();
    const std::pair<const char*, const char*> expected[] = {
        {"car marker", "loaded"},          {"photo beside", "refused"},      {"up and out", "refused"},
        {"text beside", "refused"},        {"text beside (xhr)", "refused"}, {"file address", "refused"},
        {"file address (xhr)", "refused"}, {"text in a frame", "refused"},
    };
    for (const auto& [name, outcome] : expected)
        EXPECT_EQ(results[name].toString().toStdString(), outcome) << name;
}

// Nothing a page asks for goes to the network, whatever the address.
TEST_F(MapView, PageReachesNoNetwork) {
    CTileServer server(false);
    const QByteArray base = "127.0.0.1:" + QByteArray::number(server.Port());
    const std::string page = WriteFile(
        "web.html", "<html><head><script src=\"http://" + base + "/a.js\"></script><script src=\"https://" +
                        base + "/b.js\"></script></head><body><img src=\"http://" + base +
                        "/c.png\"><iframe src=\"http://" + base +
                        "/d.html\"></iframe><script>var done = false; fetch('http://" + base +
                        "/e').catch(function () {}).then(function () { done = true; });"
                        "</script></body></html>\n");
    ASSERT_TRUE(LoadAndWait(page));
    ASSERT_TRUE(WaitFor("done"));
    ASSERT_TRUE(LoadAndWait("about:blank"));
    EXPECT_EQ(server.Connections(), 0);
}

} // namespace
