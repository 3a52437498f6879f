// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FileReplacement.h"
#include "gps/GpsTrack.h"

#include <string>

// The map page's path: GetMapPageFolder() + "/Google-earth.html", beside the program
// unless the user cannot write there.
std::string GetMapPagePath();

// The page for a track: the whole track as a red polyline with start, end and car
// markers, and the script function moveTo(latitude, longitude) that moves the car.
// Leading records without a position are left off the line. The track is only read.
std::string BuildMapPage(const CGpsTrack& track);

// Writes BuildMapPage to pagePath (GetMapPagePath when empty), replacing the old page
// only once the new one is complete. False when the track is empty; false with errno set,
// and any old page left as it was, when pagePath names something other than a regular
// file or when the page cannot be created or fully written. The player's page is scratch,
// made again for every movie; a page the user asked for is kSynced.
bool WriteMapPage(const CGpsTrack& track, const std::string& pagePath = {},
                  FileDurability durability = FileDurability::kScratch);
