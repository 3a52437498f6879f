// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// One fix of the camera's GPS log: one record per non-empty log line.
struct GpsRecord {
    int32_t dateCode;    // ((2000 + YY) * 16 + MM) * 32 + DD; 1024000 when the date is unreadable
    int32_t timeSeconds; // seconds since the first record (may go negative past midnight)
    // The next four are 0 where the source does not give them (the camera's text log gives
    // at most a speed and a course); CGpsTrack::knows says which are meaningful.
    int32_t readout;  // the six-digit readout: speed in whole km/h, rounded
    int32_t channel1; // speed in 0.01 km/h
    int32_t channel2; // altitude above mean sea level in cm
    int32_t channel3; // course over ground in 0.01 degrees, 0 = north, clockwise
    double longitude; // degrees, east positive
    double latitude;  // degrees, north positive
    double angle2;    // whole degrees 0..60
    double angle1;    // whole degrees 0..60
};

// What a track's source told beyond the positions (bits of CGpsTrack::knows).
enum GpsKnows : std::uint32_t {
    kKnowsSpeed = 1u << 0,        // channel1, and the readout but for the text log
    kKnowsAltitude = 1u << 1,     // channel2
    kKnowsCourse = 1u << 2,       // channel3
    kKnowsAcceleration = 1u << 3, // CGpsTrack::acceleration
    kKnowsDateTime = 1u << 4,     // CGpsTrack::firstFixUnixSeconds
};

// The G-sensor's reading at a fix, in g, along the camera's own axes.
struct GpsAcceleration {
    float x = 0, y = 0, z = 0;
};

// A G-sensor reading at its own time, where the sensor reads faster than the receiver:
// `after` seconds past the fix of record `record`.
struct GpsSensorReading {
    int record = 0;
    float after = 0;
    GpsAcceleration g;
};

// The track of the movie that is open. The record array holds 1024 zero-filled spare
// records past the parsed ones, so an index a little past the end still reads a
// record (all zero); no record ever moves while the track is loaded.
struct CGpsTrack {
    // calloc'ed: a large log's spare and not yet filled records cost no memory until touched.
    struct FreeRecords {
        void operator()(GpsRecord* p) const { std::free(p); }
    };
    std::unique_ptr<GpsRecord[], FreeRecords> records;
    int count = 0;            // records in use; 0 and no array when nothing is loaded
    std::size_t capacity = 0; // records allocated, count + 1024 spares
    int negativeAngle1 = 0;   // the angle readouts show a minus sign when set
    int negativeAngle2 = 0;
    std::uint32_t knows = 0;              // GpsKnows bits
    std::int64_t firstFixUnixSeconds = 0; // UTC date and time of record 0, with kKnowsDateTime
    // Set where the source gives only the camera's own clock, with no time zone: then
    // firstFixUnixSeconds is that clock read as if it were UTC, and the times shown and
    // written are the camera's time, never said to be UTC.
    bool cameraLocalTime = false;
    std::vector<GpsAcceleration> acceleration; // one per record, with kKnowsAcceleration
    // Every reading with its own time, in order, where the source has several a fix (a
    // jolt shorter than a second falls between two fixes); empty where acceleration is all.
    std::vector<GpsSensorReading> sensorReadings;
    // One per record of a text log some of whose lines gave no fix (none yet, a place off
    // the earth, an impossible time, text that is no fix at all): set where the record only
    // holds the position of the fix before it, so that the map and the play position stay
    // put. Such a record is no point of the track. Empty when every record is a fix.
    std::vector<bool> heldPosition;

    void Clear() {
        records.reset();
        count = 0;
        capacity = 0;
        knows = 0;
        firstFixUnixSeconds = 0;
        cameraLocalTime = false;
        acceleration.clear();
        sensorReadings.clear();
        heldPosition.clear();
    }
    bool IsEmpty() const { return count == 0; }
    // Whether record index is a fix of its own rather than a position held from before.
    bool HasOwnFix(int index) const {
        return index >= 0 && (std::size_t(index) >= heldPosition.size() || !heldPosition[std::size_t(index)]);
    }
};

// Spare zero records kept past the parsed ones.
inline constexpr std::size_t kSpareRecords = 1024;
