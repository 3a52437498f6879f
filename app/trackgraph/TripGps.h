// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/Trip.h"

// How much of the playing movie's trip has a GPS track: what the Track Chart shows, and
// whether "Export Track..." has anything to write.
enum class TripGps {
    kNoMovie,      // nothing has played yet: no trip
    kNone,         // neither the movie nor the drive around it has a fix
    kNotThisMovie, // the drive around it has fixes, the playing movie none
    kTrack,        // the playing movie has fixes
};

TripGps GpsOfTrip(const Trip& trip);

// A fix in any clip of the trip: an export would write more than an empty file.
bool TripHasFixes(const Trip& trip);
