// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "trip/Trip.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Trips made in code from the fixes a camera with a G-sensor would log: a fix a second
// (or `rate` readings a second), dated from 14 May 2026 09:30:00 UTC.
inline constexpr double kSensorTripStart = 1778751000; // 2026-05-14 09:30:00 UTC

// One clip's fixes: trip seconds from..to (exclusive), the speed and reading at each.
// A reading of nullptr leaves the fixes without acceleration.
inline std::vector<GpsFix> SensorFixes(double from, double to, const std::function<double(double t)>& speed,
                                       const std::function<GpsAcceleration(double t)>& reading,
                                       double rate = 1) {
    std::vector<GpsFix> fixes;
    for (int i = 0; from + i / rate < to; ++i) {
        const double t = from + i / rate;
        GpsFix fix;
        fix.seconds = kSensorTripStart + t;
        fix.dated = true;
        fix.latitude = 22.5 + t * 1e-4;
        fix.longitude = 114.1;
        fix.speedKmh = speed(t);
        if (reading) {
            fix.hasAcceleration = true;
            fix.acceleration = reading(t);
        }
        fixes.push_back(fix);
    }
    return fixes;
}

// The trip of movies "/card/clipN.MP4" with these fixes, in order, playing the first.
inline Trip SensorTrip(const std::vector<std::vector<GpsFix>>& clips) {
    std::map<std::string, std::vector<GpsFix>> byPath;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        paths.push_back("/card/clip" + std::to_string(i + 1) + ".MP4");
        byPath[paths.back()] = clips[i];
    }
    CTrackCache cache([&](CGpsTrack& track, const std::string& path) {
        track.Clear();
        FillTrackFromFixes(track, byPath[path]);
    });
    return BuildTrip(paths, 0, cache);
}
