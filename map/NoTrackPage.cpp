// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/NoTrackPage.h"

#include "base/FileReplacement.h"

#include <cerrno>
#include <cmath>

// kNoTrackText fills both the title and the paragraph; the paragraph carries the id
// kNoTrackElementId.
std::string BuildNoTrackPage() {
    // The start page's colours: the map's place stays dark beside the dark window.
    return std::string("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + kNoTrackText +
           "</title>\n<style>\n"
           "  html, body { margin: 0; height: 100%; overflow: hidden; background: #1e2026; color: #a8acb7;\n"
           "               font-family: sans-serif; }\n"
           "  .box { display: flex; height: 100%; align-items: center; justify-content: center; }\n"
           "</style>\n</head>\n<body>\n<div class=\"box\"><p id=\"" +
           kNoTrackElementId + "\">" + kNoTrackText + "</p></div>\n</body>\n</html>\n";
}

// A record counts only when both coordinates are finite and not both zero. A count of zero or
// below skips the loop and gives false.
bool TrackHasPosition(const CGpsTrack& track) {
    if (!track.records)
        return false;
    for (int i = 0; i < track.count; ++i) {
        const GpsRecord& r = track.records[i];
        if (std::isfinite(r.latitude) && std::isfinite(r.longitude) && !(r.latitude == 0 && r.longitude == 0))
            return true;
    }
    return false;
}

bool WriteNoTrackPage(const std::string& pagePath) {
    // pagePath is passed as given, with no fallback to GetMapPagePath, and at scratch durability.
    CFileReplacement page(pagePath, FileDurability::kScratch);
    if (!page.IsOpen()) {
        errno = page.Error();
        return false;
    }
    page.Write(BuildNoTrackPage());
    // On either failure errno carries the replacement's error, as in WriteMapPage.
    if (!page.Commit()) {
        errno = page.Error();
        return false;
    }
    return true;
}
