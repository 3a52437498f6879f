// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trip/TripExport.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

bool RepeatsLastOf(const TripClip& before, const TripClip& clip) {
    if (!before.track || !clip.track || before.track->count == 0 || clip.track->count < 2)
        return false;
    const GpsRecord& last = before.track->records[before.track->count - 1];
    const GpsRecord& first = clip.track->records[0];
    return before.seconds.back() == clip.seconds.front() && last.latitude == first.latitude &&
           last.longitude == first.longitude;
}

// The track without its first record, as if the log had begun one fix later.
std::shared_ptr<const CGpsTrack> WithoutFirstFix(const CGpsTrack& track) {
    auto copy = std::make_shared<CGpsTrack>();
    const int count = track.count - 1;
    const std::size_t capacity = std::size_t(count) + kSpareRecords;
    auto* records = static_cast<GpsRecord*>(std::calloc(capacity, sizeof(GpsRecord)));
    if (!records)
        return nullptr;
    std::memcpy(records, track.records.get() + 1, std::size_t(count) * sizeof(GpsRecord));
    const std::int32_t step = track.records[1].timeSeconds - track.records[0].timeSeconds;
    for (int i = 0; i < count; ++i)
        records[i].timeSeconds -= track.records[1].timeSeconds;
    copy->records.reset(records);
    copy->count = count;
    copy->capacity = capacity;
    copy->negativeAngle1 = track.negativeAngle1;
    copy->negativeAngle2 = track.negativeAngle2;
    copy->knows = track.knows;
    copy->firstFixUnixSeconds = track.firstFixUnixSeconds + step;
    copy->cameraLocalTime = track.cameraLocalTime;
    if (track.acceleration.size() == std::size_t(track.count))
        copy->acceleration.assign(track.acceleration.begin() + 1, track.acceleration.end());
    if (track.heldPosition.size() == std::size_t(track.count))
        copy->heldPosition.assign(track.heldPosition.begin() + 1, track.heldPosition.end());
    return copy;
}

} // namespace

std::vector<TripExportTrack> TripExportTracks(const Trip& trip) {
    std::vector<TripExportTrack> tracks;
    for (std::size_t c = 0; c < trip.clips.size(); ++c) {
        const TripClip& clip = trip.clips[c];
        std::shared_ptr<const CGpsTrack> track = clip.track;
        if (c > 0 && RepeatsLastOf(trip.clips[c - 1], clip))
            if (auto trimmed = WithoutFirstFix(*clip.track))
                track = std::move(trimmed);
        tracks.push_back({NameOf(clip.path), std::move(track)});
    }
    return tracks;
}
