// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <cstdlib>
#include <utility>
#include <vector>

// A track of (latitude, longitude) fixes with spare zero records, as the log reader makes it.
inline CGpsTrack TrackOfFixes(const std::vector<std::pair<double, double>>& fixes) {
    CGpsTrack track;
    track.capacity = fixes.size() + kSpareRecords;
    track.records.reset(static_cast<GpsRecord*>(std::calloc(track.capacity, sizeof(GpsRecord))));
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        track.records[i].latitude = fixes[i].first;
        track.records[i].longitude = fixes[i].second;
    }
    track.count = int(fixes.size());
    return track;
}

// count fixes on a line from (latitude, longitude) in steps of (dLatitude, dLongitude).
inline CGpsTrack TrackAlongLine(int count, double latitude, double longitude, double dLatitude,
                                double dLongitude) {
    std::vector<std::pair<double, double>> fixes;
    fixes.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        fixes.emplace_back(latitude + i * dLatitude, longitude + i * dLongitude);
    return TrackOfFixes(fixes);
}
