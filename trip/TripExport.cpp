// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trip/TripExport.h"

#include "gps/TrackStretch.h"

namespace {

// Keeps the text after the last '/' and drops the last extension. A leading dot is kept, so a name
// such as ".x" is not emptied.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

bool RepeatsLastOf(const TripClip& before, const TripClip& clip) {
    // The later clip needs two records so that trimming leaves at least one.
    if (!before.track || !clip.track || before.track->count == 0 || clip.track->count < 2)
        return false;
    const GpsRecord& last = before.track->records[before.track->count - 1];
    const GpsRecord& first = clip.track->records[0];
    // Times and coordinates must match exactly.
    return before.seconds.back() == clip.seconds.front() && last.latitude == first.latitude &&
           last.longitude == first.longitude;
}

// The track without its first record, as if the log had begun one fix later.
std::shared_ptr<const CGpsTrack> WithoutFirstFix(const CGpsTrack& track) {
    const std::shared_ptr<CGpsTrack> copy = CopyTrackStretch(track, 1, track.count - 1);
    // Without a copy, the caller keeps the untrimmed track.
    if (!copy)
        return nullptr;
    // The date moves on by the gap between the first two records, for example one second.
    const std::int32_t step = track.records[1].timeSeconds - track.records[0].timeSeconds;
    copy->firstFixUnixSeconds = track.firstFixUnixSeconds + step;
    return copy;
}

} // namespace

std::vector<TripExportTrack> TripExportTracks(const Trip& trip) {
    std::vector<TripExportTrack> tracks;
    for (std::size_t c = 0; c < trip.clips.size(); ++c) {
        const TripClip& clip = trip.clips[c];
        std::shared_ptr<const CGpsTrack> track = clip.track;
        // Each clip is compared with the previous clip as held in the trip, untrimmed, not with
        // its exported copy.
        if (c > 0 && RepeatsLastOf(trip.clips[c - 1], clip))
            if (auto trimmed = WithoutFirstFix(*clip.track))
                track = std::move(trimmed);
        tracks.push_back({NameOf(clip.path), std::move(track)});
    }
    return tracks;
}
