// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clipexport/ClipRemux.h"
#include "trip/Trip.h"
#include "trip/TripRange.h"

#include <string>
#include <vector>

// A movie and its length, as it is played in turn with the others.
struct MovieOnTimeline {
    std::string path;
    double seconds = 0;
};

// The stretch from..to of the movies played one after the other, with no pause between
// them, as the stretches of each movie it covers.
std::vector<ClipPiece> PiecesOfTimeline(const std::vector<MovieOnTimeline>& movies, double from, double to);

// The position in a clip's movie (seconds) that stands for trip time t: the player spreads
// the clip's fixes evenly over the movie. Clamped to the movie.
double MoviePositionOfTripTime(const TripClip& clip, double movieSeconds, double tripSeconds);

// A marked stretch of a drive as the stretches of its clips' movies. movieSeconds holds the
// length of each clip's movie, in the trip's order (0 for one not to be read). A clip
// without fixes has no place on the drive's clock: it goes in whole between two clips the
// range covers, and is left out at either end.
std::vector<ClipPiece> PiecesOfTripRange(const Trip& trip, const TripRange& range,
                                         const std::vector<double>& movieSeconds);
