// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"
#include "trip/SensorFrame.h"
#include "trip/TrackCache.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One movie of a trip, placed on the trip's clock.
struct TripClip {
    int playListIndex = -1;
    std::string path;
    std::shared_ptr<const CGpsTrack> track;
    std::vector<double> seconds;   // trip time of each fix, from the trip's first fix
    std::vector<double> speedKmh;  // per fix; NaN where it cannot be told
    std::vector<double> altitudeM; // per fix; empty when the source has no altitude
    // The G-sensor's readings in g along the camera's axes, and the trip time of each: one
    // with each fix where the source logs them so, else at the sensor's own rate. Empty
    // when the source has none.
    std::vector<double> gSeconds;
    std::vector<GpsAcceleration> gReadings;

    int FixCount() const { return int(seconds.size()); }
    double Start() const { return seconds.empty() ? 0 : seconds.front(); }
    double End() const { return seconds.empty() ? 0 : seconds.back(); }
};

// The drive the playing movie belongs to: its neighbours in the playlist that continue it,
// in playlist order, on one clock.
struct Trip {
    std::vector<TripClip> clips;
    int currentClip = -1;                  // the playing movie's place in clips
    std::optional<std::int64_t> startUnix; // UTC of the first fix, where the sources say
    SensorFrame sensor;                    // how the G-sensor sits, where clips have readings

    bool Empty() const { return clips.empty(); }
    double Duration() const { return clips.empty() ? 0 : clips.back().End(); }
    bool HasAltitude() const;
    bool HasAcceleration() const;
    // The clip that holds playlist index, or -1.
    int ClipOfPlayListIndex(int playListIndex) const;
};

// The trip of the movie at playlist index `current` over the playlist's paths in order.
// Only the neighbours that might join it are read, through the cache.
Trip BuildTrip(const std::vector<std::string>& playListPaths, int current, CTrackCache& cache);

// A fix of a trip: which clip, which record.
struct TripFix {
    int clip = -1;
    int fix = -1;
    bool Valid() const { return clip >= 0 && fix >= 0; }
};

// The fix nearest to a trip time (a time between two clips goes to the nearer clip).
TripFix FixAtTripTime(const Trip& trip, double seconds);

// The trip time the play position of a clip stands for: the player takes the log to span
// the movie evenly, so the time moves on smoothly between one fix and the next.
double TripTimeOfPlay(const Trip& trip, int clip, std::int64_t positionMs, std::int64_t durationMs);

// The play position (ms) at which the player selects record `fix` of a track of `count`
// records in a movie of durationMs: the first millisecond of that record's stretch.
std::int32_t PlayPositionOfFix(int fix, int count, std::int64_t durationMs);
