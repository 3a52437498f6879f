// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"

#include <string_view>
#include <vector>

// The track points of a GPX file (1.0 or 1.1): every <trkpt lat=".." lon=".."> in file
// order, with its <ele> (metres) and <time> (ISO 8601, UTC unless it names an offset)
// when present. Points without a time are counted a second apart and undated; where some
// points have times, only those are kept. Waypoints and routes are not a track.
std::vector<GpsFix> ParseGpx(std::string_view text);

// "YYYY-MM-DDThh:mm:ss[.fff][Z|+hh:mm|-hh:mm]" as UTC seconds since 1970; NaN otherwise.
double ParseIsoTime(std::string_view text);
