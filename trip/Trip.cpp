// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trip/Trip.h"

#include "gps/TrackRecord.h"
#include "gps/TrackSpeed.h"
#include "trip/ClipTimeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A camera logs a fix a second: without dates, the next clip starts a second after this one.
constexpr double kFixInterval = 1.0;

// Shifts each fix time by start onto the trip clock, and takes speeds, altitude (channel2 divided
// by 100) and G readings from the same track.
TripClip MakeClip(int index, const std::string& path, std::shared_ptr<const CGpsTrack> track, double start) {
    TripClip clip;
    clip.playListIndex = index;
    clip.path = path;
    clip.seconds = FixElapsedSeconds(*track);
    for (double& t : clip.seconds)
        t += start;
    clip.speedKmh = TrackSpeedsKmh(*track);
    // Without the altitude flag, altitudeM stays empty, and HasAltitude reports the trip by that.
    if (track->knows & kKnowsAltitude) {
        clip.altitudeM.resize(std::size_t(track->count));
        for (int i = 0; i < track->count; ++i)
            clip.altitudeM[std::size_t(i)] = track->records[i].channel2 / 100.0;
    }
    if (!track->sensorReadings.empty()) {
        // Each reading at its own time: a jolt between two fixes stays where it was.
        for (const GpsSensorReading& r : track->sensorReadings)
            if (r.record >= 0 && std::size_t(r.record) < clip.seconds.size()) {
                clip.gSeconds.push_back(clip.seconds[std::size_t(r.record)] + r.after);
                clip.gReadings.push_back(r.g);
            }
    } else if ((track->knows & kKnowsAcceleration) &&
               track->acceleration.size() == std::size_t(track->count)) {
        clip.gSeconds = clip.seconds;
        clip.gReadings = track->acceleration;
    }
    // The track is moved only last, because every line above dereferences it.
    clip.track = std::move(track);
    return clip;
}

} // namespace

bool Trip::HasAltitude() const {
    return std::any_of(clips.begin(), clips.end(), [](const TripClip& c) { return !c.altitudeM.empty(); });
}

bool Trip::HasAcceleration() const {
    return std::any_of(clips.begin(), clips.end(), [](const TripClip& c) { return !c.gReadings.empty(); });
}

int Trip::ClipOfPlayListIndex(int playListIndex) const {
    for (int i = 0; i < int(clips.size()); ++i)
        if (clips[std::size_t(i)].playListIndex == playListIndex)
            return i;
    return -1;
}

Trip BuildTrip(const std::vector<std::string>& paths, int current, CTrackCache& cache) {
    Trip trip;
    const int n = int(paths.size());
    if (current < 0 || current >= n)
        return trip;
    // Outward from the playing movie, so only the neighbours that continue it are read.
    int first = current, last = current;
    // Each step checks ClipsJoin on one adjacent pair and stops at the first that does not join.
    // The cache therefore reads spans only up to one path beyond each end of the trip.
    while (first > 0 &&
           ClipsJoin(cache.Span(paths[std::size_t(first - 1)]), cache.Span(paths[std::size_t(first)])))
        --first;
    while (last + 1 < n &&
           ClipsJoin(cache.Span(paths[std::size_t(last)]), cache.Span(paths[std::size_t(last + 1)])))
        ++last;

    trip.startUnix = cache.Span(paths[std::size_t(first)]).firstFixUnix;
    double nextStart = 0;
    for (int i = first; i <= last; ++i) {
        const std::string& path = paths[std::size_t(i)];
        const ClipSpan& span = cache.Span(path);
        double start = nextStart;
        // With both dates, a clip starts at its offset from the trip's first fix, but never more
        // than one interval before the predicted start. For example, if the previous clip ended at
        // 59, nextStart is 60; an offset of 58 then gives max(58, 59) = 59. Without dates, clips
        // follow one another.
        if (trip.startUnix && span.firstFixUnix)
            start = std::max(double(*span.firstFixUnix - *trip.startUnix),
                             i == first ? 0.0 : nextStart - kFixInterval);
        TripClip clip = MakeClip(i, path, cache.Track(path), start);
        // A clip with no fixes still moves the clock on one interval.
        nextStart = (clip.seconds.empty() ? start : clip.End()) + kFixInterval;
        trip.clips.push_back(std::move(clip));
    }
    trip.currentClip = current - first;
    // This runs last because the frame reads the gReadings of every placed clip.
    trip.sensor = FindSensorFrame(trip);
    return trip;
}

// Every clip is searched, and on a tie the earlier clip or fix wins (strict <). A trip without
// fixes yields an invalid TripFix.
TripFix FixAtTripTime(const Trip& trip, double seconds) {
    TripFix best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int c = 0; c < int(trip.clips.size()); ++c) {
        const std::vector<double>& t = trip.clips[std::size_t(c)].seconds;
        if (t.empty())
            continue;
        // Times within a clip never fall: the nearest fix is beside the insertion point.
        const auto at = std::lower_bound(t.begin(), t.end(), seconds);
        // For t = {10, 11, 12} and seconds = 11.4, at points to 12 (distance 0.6) and at - 1
        // points to 11 (distance 0.4), so fix 1 wins.
        for (auto it : {at, at == t.begin() ? at : at - 1}) {
            if (it == t.end())
                continue;
            const double distance = std::fabs(*it - seconds);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = {c, int(it - t.begin())};
            }
        }
    }
    return best;
}

double TripTimeOfPlay(const Trip& trip, int clip, std::int64_t positionMs, std::int64_t durationMs) {
    if (clip < 0 || clip >= int(trip.clips.size()))
        return 0;
    const std::vector<double>& t = trip.clips[std::size_t(clip)].seconds;
    if (t.empty())
        return 0;
    if (durationMs <= 0)
        return t.front();
    // With ten fixes at 0 to 9 s, 2500 of 10000 ms gives f = 2.5, i = 2, within = 0.5 and a time
    // of 2.5. At the very end, f = 10, so i = 9 and within = 1, and the time is t[9] plus one
    // interval.
    const double f = std::clamp(double(positionMs) / double(durationMs), 0.0, 1.0) * double(t.size());
    const std::size_t i = std::min(t.size() - 1, std::size_t(f));
    const double within = std::min(1.0, f - double(i));
    const double next = i + 1 < t.size() ? t[i + 1] : t[i] + kFixInterval;
    return t[i] + within * (next - t[i]);
}

std::int32_t PlayPositionOfFix(int fix, int count, std::int64_t durationMs) {
    if (fix <= 0 || count <= 0 || durationMs <= 0)
        return 0;
    fix = std::min(fix, count - 1);
    // This is the ceiling of fix * duration / count. For fix 3 of 10 in 10000 ms, it gives 3000;
    // the loop then moves forward until the player's own selection reaches the fix.
    std::int64_t position = (std::int64_t(fix) * durationMs + count - 1) / count;
    // The player's own rounding decides which record a position selects.
    while (position < durationMs && SelectTrackRecord(position, durationMs, count) < fix)
        ++position;
    return std::int32_t(std::min<std::int64_t>(position, INT32_MAX));
}
