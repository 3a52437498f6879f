// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapPage.h"

#include "base/FileReplacement.h"
#include "map/FixedNumber.h"
#include "map/MapPageFolder.h"
#include "map/MapService.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

using namespace std::string_literals;

// Every entry of the track's line is "\t\tnew google.maps.LatLng(<lat>,<lon>),\n".
constexpr std::size_t kBytesPerEntry = 52;

// "<lat>,<lon>": every position on the page is written latitude first, as LatLng wants it.
void AppendLatLng(std::string& page, const GpsRecord& record) {
    page += FormatFixed6(record.latitude);
    page += ',';
    page += FormatFixed6(record.longitude);
}

// Receives the page piece by piece, in order.
using PageOut = std::function<void(std::string_view)>;

// The polyline's entries, one per record with a position: the bulk of a long track's
// page, so they are written into a local block that goes out whenever it is full.
void EmitTrackLine(const GpsRecord* records, int n, const PageOut& out) {
    static constexpr std::string_view kEntryStart = "\t\tnew google.maps.LatLng(";
    constexpr std::size_t kEntryMax = kEntryStart.size() + 2 * kFixedNumberMax + 4;
    char block[64 * 1024];
    char* p = block;
    for (int i = 0; i < n; ++i) {
        if (records[i].longitude == 0)
            continue;
        if (std::size_t(block + sizeof block - p) < kEntryMax) {
            out(std::string_view(block, std::size_t(p - block)));
            p = block;
        }
        std::memcpy(p, kEntryStart.data(), kEntryStart.size());
        p += kEntryStart.size();
        p += FormatFixed6(records[i].latitude, p);
        *p++ = ',';
        p += FormatFixed6(records[i].longitude, p);
        *p++ = ')';
        if (i != n - 1) {
            *p++ = ',';
            *p++ = '\n';
        }
    }
    out(std::string_view(block, std::size_t(p - block)));
}

std::string PageHead() {
    return "<html>\n<head>\n<title>Google Maps JavaScript API v3 Example: Event Closure</title>\n"
           "<script type=\"text/javascript\" src=\""s +
           std::string(kMapScriptAddress) +
           "\"></script>\n<script type=\"text/javascript\">\n"
           "var map,marker_start,marker_curr,marker_end;\nvar image_start,image_curr,image_end;\n\n"
           "function initialize() {\n";
}

std::string MarkerImages() {
    const std::string base(kMarkerBaseAddress);
    return "\tvar myOptions = {\n\t\tzoom: 16,\n\t\tcenter: myLatLng,\n\t\tmapTypeId: "
           "google.maps.MapTypeId.HYBRID\n"
           "\t};\n\n\tmap = new google.maps.Map(document.getElementById(\"map_canvas\"),myOptions);\n\n"
           "\timage_start = new google.maps.MarkerImage('"s +
           base +
           "' + String.fromCharCode('S'.charCodeAt(0)) + '.png',\n\t\tnew google.maps.Size(20, 32),\n"
           "\t\tnew google.maps.Point(0,0),\n\t\tnew google.maps.Point(10, 30)\n\t);\n\n"
           "\timage_curr = new google.maps.MarkerImage('" +
           std::string(kCarMarkerImage) +
           "',\n\t\tnew google.maps.Size(32, 39),\n\t\tnew google.maps.Point(0,0),\n"
           "\t\tnew google.maps.Point(16, 25)\n\t);\n\n"
           "\timage_end = new google.maps.MarkerImage('" +
           base +
           "' + String.fromCharCode('E'.charCodeAt(0)) + '.png',\n\t\tnew google.maps.Size(20, 32),\n"
           "\t\tnew google.maps.Point(0,0),\n\t\tnew google.maps.Point(10, 30)\n\t);\n\n"
           "\tmarker_curr = new google.maps.Marker({\n\t\tposition: myLatLng,\n\t\ticon: image_curr,\n"
           "\t\ttitle:\"Car\"\n\t});\n\n\tmarker_start = new google.maps.Marker({\n";
}

constexpr const char* kStartMarkerEnd = "\t\ticon: image_start,\n\t\ttitle:\"Start from here !\"\n\t});\n\n"
                                        "\tvar flightPlanCoordinates = [\n";

constexpr const char* kPolylineAndEndMarker =
    "\n\t];\n\n\tvar flightPath = new google.maps.Polyline({\n\t\tpath: flightPlanCoordinates,\n"
    "\t\tstrokeColor: \"#FF0000\",\n\t\tstrokeOpacity: 0.3,\n\t\tstrokeWeight: 5\n\t});\n\n"
    "\tmarker_end = new google.maps.Marker({\n";

// The margin list's separators are the full-width comma as GBK writes it (bytes A3 AC);
// pages already written and compared byte for byte carry them, so they stay.
constexpr const char* kPageTail =
    "\t\ticon: image_end,\n\t\ttitle:\"End Point!\"\n\t});\n\n\tflightPath.setMap(map);\n"
    "\tmarker_start.setMap(map);\n\tmarker_end.setMap(map);\n\tmarker_curr.setMap(map);\n }\n\n"
    "function moveTo(x,y)\n{\n\tvar darwin = new google.maps.LatLng(x, y);\n\tmap.setCenter(darwin);\n"
    "\tmarker_curr.setPosition(darwin);\n"
    "\tmarker_curr.setTitle(\"(\"+x.toString()+\" , \"+y.toString()+\")\");\n}\n\n"
    "</script>\n </head>\n  <body  onload='initialize()' scroll='no'>\n"
    "\t<div id='map_canvas' style='width: 320px; height: 350px; margin:-15px\xA3\xAC"
    "0\xA3\xAC-20\xA3\xAC-15px;'>\n\t\tLoading...\n\t</div>\n  </body>\n</html>\n";

// The camera logs zeros until it has a fix: the page starts at the first position,
// skipping at most half of the records. Returns the page's record count from start on.
int PageStart(const CGpsTrack& track, int& start) {
    start = 0;
    int n = track.count;
    while (start < n - 1 && track.records[start].longitude == 0) {
        ++start;
        --n;
    }
    return n;
}

void EmitMapPage(const CGpsTrack& track, const PageOut& out) {
    const GpsRecord* const records = track.records.get();
    int start = 0;
    const int n = PageStart(track, start);
    const GpsRecord& first = records[start];
    const GpsRecord& last = records[start + n - 1];

    std::string head = PageHead();
    head += "\tvar myLatLng = new google.maps.LatLng(";
    AppendLatLng(head, first);
    head += ");\n";
    head += MarkerImages();
    head += "\t\tposition:  new google.maps.LatLng(";
    AppendLatLng(head, first);
    head += "),\n";
    head += kStartMarkerEnd;
    out(head);

    EmitTrackLine(records + start, n, out);

    std::string tail = kPolylineAndEndMarker;
    tail += "\t\tposition:  new google.maps.LatLng(";
    AppendLatLng(tail, last);
    tail += "),\n";
    tail += kPageTail;
    out(tail);
}

} // namespace

std::string GetMapPagePath() {
    return GetMapPageFolder() + "/" + std::string(kMapPageName);
}

std::string BuildMapPage(const CGpsTrack& track) {
    if (track.count <= 0 || !track.records)
        return {};
    std::string page;
    page.reserve(std::size_t(track.count) * kBytesPerEntry + 4096);
    EmitMapPage(track, [&page](std::string_view piece) { page.append(piece); });
    return page;
}

bool WriteMapPage(const CGpsTrack& track, const std::string& pagePath, FileDurability durability) {
    if (track.count <= 0 || !track.records)
        return false;
    // Written as it is made (a long track's page is never held whole in memory) into a
    // new file that replaces the old page only once it is complete: a full disk must not
    // leave the browser a page cut short inside a LatLng.
    CFileReplacement page(pagePath.empty() ? GetMapPagePath() : pagePath, durability);
    if (!page.IsOpen()) {
        errno = page.Error();
        return false;
    }
    EmitMapPage(track, [&page](std::string_view piece) { page.Write(piece); });
    if (!page.Commit()) {
        errno = page.Error();
        return false;
    }
    return true;
}
