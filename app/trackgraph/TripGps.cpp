// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trackgraph/TripGps.h"

#include <algorithm>

bool TripHasFixes(const Trip& trip) {
    return std::any_of(trip.clips.begin(), trip.clips.end(),
                       [](const TripClip& clip) { return clip.FixCount() > 0; });
}

TripGps GpsOfTrip(const Trip& trip) {
    if (trip.Empty())
        return TripGps::kNoMovie;
    if (!TripHasFixes(trip))
        return TripGps::kNone;
    const bool current = trip.currentClip >= 0 && trip.currentClip < int(trip.clips.size());
    return current && trip.clips[std::size_t(trip.currentClip)].FixCount() > 0 ? TripGps::kTrack
                                                                               : TripGps::kNotThisMovie;
}
