// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clipexport/ClipRemux.h"
#include "trip/TrackCache.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

struct RangeExportRequest {
    std::vector<ClipPiece> pieces; // in the order they are played
    std::string target;            // the movie; its track goes beside it as GPX
    std::function<void(double done)> progress;
    const std::atomic<bool>* cancel = nullptr;
    TrackLoader loadTrack = LoadMovieTrack; // the track of each piece's movie
};

struct RangeExportResult {
    bool written = false;
    bool cancelled = false;
    std::string message; // why not, for the user
    std::string gpxPath; // empty when the range has no fix
    std::size_t fixes = 0;
    double seconds = 0; // the movie's length
    std::vector<std::string> channelMovies; // the other channels' movies written beside it
};

// The GPX file that goes beside a movie: its name with the extension .gpx.
std::string GpxPathOf(const std::string& moviePath);

// Writes the pieces as one movie, copied not re-encoded, with the fixes the player shows
// over them inside it (gps0) and as GPX beside it. Both files appear together or not at
// all, and neither replaces a file.
RangeExportResult ExportRange(const RangeExportRequest& request);
