// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trip/SensorFrame.h"

#include "trip/Trip.h"

#include <array>
#include <cmath>

namespace {

// A camera that counts gravity in reads about 1 g on its downward axis at rest; one that
// takes it out reads about nothing. Half a g tells them apart whatever the mount's tilt.
constexpr double kGravitySeen = 0.5;
// The speed's change must match an axis this well, over at least this many fixes, for the
// axis to count as the driving axis; a drive at a steady speed tells nothing.
constexpr double kLeastCorrelation = 0.3;
constexpr int kLeastPairs = 10;
// The readings of a sensor at work spread by more than this (in g squared) over a drive.
constexpr double kStillSpread = 1e-6;
// Fixes further apart than this say nothing about the speed's change between them.
constexpr double kLongestStep = 3.0;

bool Finite(const GpsAcceleration& a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

std::array<double, 3> Axes(const GpsAcceleration& a) {
    return {a.x, a.y, a.z};
}

} // namespace

SensorFrame FindSensorFrame(const Trip& trip) {
    SensorFrame frame;
    std::array<double, 3> sum{}, squares{};
    std::size_t readings = 0;
    for (const TripClip& clip : trip.clips)
        for (const GpsAcceleration& a : clip.gReadings) {
            if (!Finite(a))
                continue;
            const std::array<double, 3> v = Axes(a);
            for (int k = 0; k < 3; ++k) {
                sum[k] += v[k];
                squares[k] += v[k] * v[k];
            }
            ++readings;
        }
    if (readings == 0)
        return frame;
    frame.known = true;
    std::array<double, 3> mean{}, spread{};
    for (int k = 0; k < 3; ++k) {
        mean[k] = sum[k] / double(readings);
        spread[k] = squares[k] / double(readings) - mean[k] * mean[k];
    }
    frame.rest = {float(mean[0]), float(mean[1]), float(mean[2])};
    // A sensor that never moves (a camera that writes the box with the sensor off, all
    // zeros) tells nothing: the drive goes by its speed as one without readings.
    if (!(spread[0] + spread[1] + spread[2] > kStillSpread)) {
        frame.known = false;
        return frame;
    }

    // The axis that carries gravity points down (or up): the driving axis is one of the
    // other two. A sensor that takes gravity out leaves no trace of it; such sensors keep z
    // for the vertical by convention.
    int down = 2;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(mean[k]) > std::fabs(mean[down]))
            down = k;
    if (std::fabs(mean[down]) < kGravitySeen)
        down = 2;

    // The driving axis is the one whose readings follow the car's change of speed, which the
    // GPS measures on its own: the axis whose motion correlates best with it, and the sign
    // of that correlation says whether the axis points ahead or back. Tilt and camera make
    // no difference to this, where a fixed choice of axis would be right for some cameras
    // only.
    std::array<double, 3> sa{}, saa{}, sad{};
    double sd = 0, sdd = 0;
    int pairs = 0;
    for (const TripClip& clip : trip.clips) {
        const std::size_t n = clip.gReadings.size(), fixes = clip.seconds.size();
        if (n == 0 || fixes < 3 || clip.gSeconds.size() != n)
            continue;
        std::size_t j = 0;
        for (std::size_t i = 1; i + 1 < fixes; ++i) {
            const double t = clip.seconds[i];
            const double dt = clip.seconds[i + 1] - clip.seconds[i - 1];
            const double dv = clip.speedKmh[i + 1] - clip.speedKmh[i - 1];
            if (!(dt > 0 && dt <= kLongestStep) || !std::isfinite(dv))
                continue;
            while (j + 1 < n && std::fabs(clip.gSeconds[j + 1] - t) <= std::fabs(clip.gSeconds[j] - t))
                ++j;
            if (std::fabs(clip.gSeconds[j] - t) > 0.5 || !Finite(clip.gReadings[j]))
                continue;
            const double d = dv / dt / kKmhPerSecondPerG;
            const std::array<double, 3> m = Axes(frame.Motion(clip.gReadings[j]));
            for (int k = 0; k < 3; ++k) {
                sa[k] += m[k];
                saa[k] += m[k] * m[k];
                sad[k] += m[k] * d;
            }
            sd += d;
            sdd += d * d;
            ++pairs;
        }
    }
    if (pairs >= kLeastPairs) {
        const double p = pairs;
        const double varD = sdd / p - (sd / p) * (sd / p);
        double best = 0;
        for (int k = 0; k < 3; ++k) {
            const double varA = saa[k] / p - (sa[k] / p) * (sa[k] / p);
            if (k == down || !(varA > 1e-12) || !(varD > 1e-12))
                continue;
            const double correlation = (sad[k] / p - (sa[k] / p) * (sd / p)) / std::sqrt(varA * varD);
            if (std::fabs(correlation) > std::fabs(best)) {
                best = correlation;
                frame.forwardAxis = k;
            }
        }
        if (std::fabs(best) >= kLeastCorrelation) {
            frame.forwardSign = best > 0 ? 1.0f : -1.0f;
            frame.forwardFromSpeed = true;
            return frame;
        }
    }
    // No speed to go by (or a drive at one speed): of the two level axes the one that moves
    // most, since a car brakes and speeds up more often than it takes hard bends; which way
    // it points cannot be told, so ahead is taken as its positive direction.
    frame.forwardAxis = -1;
    for (int k = 0; k < 3; ++k)
        if (k != down && (frame.forwardAxis < 0 || spread[k] > spread[frame.forwardAxis]))
            frame.forwardAxis = k;
    frame.forwardSign = 1;
    return frame;
}
