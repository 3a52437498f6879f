// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"
#include "gps/TrackFixes.h"

#include <cmath>
#include <cstdlib>
#include <vector>

// What every track must be, whatever bytes it came from: positions on the earth, times
// that go forward, and one acceleration per record when it has any.
inline void CheckTrack(const CGpsTrack& track) {
    if (track.count < 0 || (track.count > 0 && !track.records) || std::size_t(track.count) > track.capacity)
        std::abort();
    for (int i = 0; i < track.count; ++i) {
        const GpsRecord& r = track.records[i];
        if (!(std::fabs(r.latitude) <= 90) || !(std::fabs(r.longitude) <= 180) || r.timeSeconds < 0 ||
            (i > 0 && r.timeSeconds < track.records[i - 1].timeSeconds))
            std::abort();
        if (r.channel3 < 0 || r.channel3 >= 36000)
            std::abort();
    }
    if ((track.knows & kKnowsAcceleration) && track.acceleration.size() != std::size_t(track.count))
        std::abort();
}

inline void CheckFixes(const std::vector<GpsFix>& fixes) {
    CGpsTrack track;
    FillTrackFromFixes(track, fixes);
    CheckTrack(track);
}
