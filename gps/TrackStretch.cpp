// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/TrackStretch.h"

#include <cstring>

// The copy holds its own calloc'd buffer, so it stays valid after the source track changes or is
// freed.
std::shared_ptr<CGpsTrack> CopyTrackStretch(const CGpsTrack& track, int first, int last) {
    auto copy = std::make_shared<CGpsTrack>();
    const int count = last - first + 1;
    // Room for kSpareRecords more than are copied; calloc leaves those spare records zeroed.
    const std::size_t capacity = std::size_t(count) + kSpareRecords;
    auto* records = static_cast<GpsRecord*>(std::calloc(capacity, sizeof(GpsRecord)));
    if (!records)
        return nullptr;
    std::memcpy(records, track.records.get() + first, std::size_t(count) * sizeof(GpsRecord));
    // Each time is shifted by the source's time of record first, which the loop leaves untouched.
    // Reading records[0] of the copy instead would give 0 after the first pass, and no later
    // record would be shifted.
    for (int i = 0; i < count; ++i)
        records[i].timeSeconds -= track.records[first].timeSeconds;
    copy->records.reset(records);
    copy->count = count;
    copy->capacity = capacity;
    copy->negativeAngle1 = track.negativeAngle1;
    copy->negativeAngle2 = track.negativeAngle2;
    copy->knows = track.knows;
    copy->cameraLocalTime = track.cameraLocalTime;
    // The acceleration is carried over only when it has one entry per record; otherwise the copy's
    // stays empty. The held positions follow the same rule.
    if (track.acceleration.size() == std::size_t(track.count))
        copy->acceleration.assign(track.acceleration.begin() + first, track.acceleration.begin() + last + 1);
    if (track.heldPosition.size() == std::size_t(track.count))
        copy->heldPosition.assign(track.heldPosition.begin() + first, track.heldPosition.begin() + last + 1);
    // The readings between the fixes too: a jolt shorter than a second lies only there.
    for (const GpsSensorReading& reading : track.sensorReadings)
        if (reading.record >= first && reading.record <= last)
            copy->sensorReadings.push_back({reading.record - first, reading.after, reading.g});
    return copy;
}
