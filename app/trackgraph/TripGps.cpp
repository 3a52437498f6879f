// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trackgraph/TripGps.h"

#include "map/NoTrackPage.h"

#include <algorithm>

namespace {

// Records without a position (a log that never had the sky) are no track to chart or write.
bool ClipHasFixes(const TripClip& clip) {
    return clip.track && TrackHasPosition(*clip.track);
}

} // namespace

bool TripHasFixes(const Trip& trip) {
    return std::any_of(trip.clips.begin(), trip.clips.end(), ClipHasFixes);
}

TripGps GpsOfTrip(const Trip& trip) {
    if (trip.Empty())
        return TripGps::kNoMovie;
    if (!TripHasFixes(trip))
        return TripGps::kNone;
    const bool current = trip.currentClip >= 0 && trip.currentClip < int(trip.clips.size());
    return current && ClipHasFixes(trip.clips[std::size_t(trip.currentClip)]) ? TripGps::kTrack
                                                                              : TripGps::kNotThisMovie;
}
