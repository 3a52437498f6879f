// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A GPX file (1.0 or 1.1) read through an XML parser: the track points of its tracks, each
// <trkseg> apart from the others, and where the file stops being well-formed XML.
struct GpxTrack {
    // The segments in file order, each its points in file order. Points outside any
    // <trkseg> make a segment of their own.
    std::vector<std::vector<GpsFix>> segments;
    // 0 for a well-formed file; else the line of its first XML error, with the message.
    // The points before the error are kept: a logger that lost its power mid-file leaves
    // its drive up to there.
    std::uint64_t errorLine = 0;
    std::string error;
};

// Reads every <trkpt lat=".." lon=".."> (in the GPX namespaces, or in none), with its
// <ele> (metres) and <time> (ISO 8601, UTC unless it names an offset) when present; text
// in CDATA counts, comments do not. A point without a place on the earth (|lat| <= 90,
// |lon| <= 180) has NaN coordinates. Points without a time are counted a second apart
// and undated. Waypoints and routes are not a track. Entity declarations are refused:
// GPX needs none, and they are how a small file expands into gigabytes.
GpxTrack ReadGpx(std::string_view text);

// The points of every segment, one after the other in file order: a movie's track is one
// line.
std::vector<GpsFix> JoinSegments(GpxTrack&& gpx);

// The joined points of ReadGpx.
std::vector<GpsFix> ParseGpx(std::string_view text);

// "line N: MESSAGE" for a file with an XML error, else empty.
std::string GpxProblem(const GpxTrack& gpx);

// "YYYY-MM-DDThh:mm:ss[.fff][Z|+hh:mm|-hh:mm]" as UTC seconds since 1970; NaN otherwise.
double ParseIsoTime(std::string_view text);
