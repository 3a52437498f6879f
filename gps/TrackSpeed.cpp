// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/TrackSpeed.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kEarthRadiusMetres = 6371008.8; // the mean radius
// Half the window of fixes that a derived speed is taken over: at one fix a second, five
// seconds of driving, enough to smooth a few metres of jitter without hiding a braking.
constexpr int kHalfWindow = 2;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

double DistanceMetres(double latitude1, double longitude1, double latitude2, double longitude2) {
    const double dLat = Radians(latitude2 - latitude1);
    const double dLon = Radians(longitude2 - longitude1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(Radians(latitude1)) *
                                                                   std::cos(Radians(latitude2)) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(1.0, a)));
}

std::vector<double> TrackSpeedsKmh(const CGpsTrack& track) {
    const int n = track.count;
    std::vector<double> speeds(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
    const GpsRecord* r = track.records.get();
    if (n == 0 || !r)
        return speeds;
    if (track.knows & kKnowsSpeed) {
        for (int i = 0; i < n; ++i)
            if (track.HasOwnFix(i))
                speeds[i] = r[i].channel1 / 100.0;
        return speeds;
    }
    // Only fixes count: the text log holds (0, 0) until the receiver has its first fix, and
    // a jump from there would read as thousands of km/h; a line that gave no fix holds the
    // position before it under a time that may be anything.
    std::vector<int> placed;
    placed.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if ((r[i].latitude != 0 || r[i].longitude != 0) && track.HasOwnFix(i))
            placed.push_back(i);
    const int m = static_cast<int>(placed.size());
    // Cumulative distance along the track, so any window's path length is one subtraction.
    std::vector<double> along(static_cast<std::size_t>(m), 0.0);
    for (int k = 1; k < m; ++k) {
        const GpsRecord& a = r[placed[k - 1]];
        const GpsRecord& b = r[placed[k]];
        along[k] = along[k - 1] + DistanceMetres(a.latitude, a.longitude, b.latitude, b.longitude);
    }
    for (int k = 0; k < m; ++k) {
        const int first = std::max(0, k - kHalfWindow);
        const int last = std::min(m - 1, k + kHalfWindow);
        const double seconds = double(r[placed[last]].timeSeconds) - double(r[placed[first]].timeSeconds);
        if (last > first && seconds > 0)
            speeds[placed[k]] = (along[last] - along[first]) / seconds * 3.6;
    }
    return speeds;
}

std::optional<std::int64_t> FixUnixSeconds(const CGpsTrack& track, int index) {
    if (!(track.knows & kKnowsDateTime) || index < 0 || index >= track.count || !track.records)
        return std::nullopt;
    return track.firstFixUnixSeconds + track.records[index].timeSeconds - track.records[0].timeSeconds;
}
