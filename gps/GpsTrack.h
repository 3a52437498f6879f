#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// One fix of the camera's GPS log: one record per non-empty log line.
struct GpsRecord {
    int32_t dateCode;    // ((2000 + YY) * 16 + MM) * 32 + DD; 1024000 when the date is unreadable
    int32_t timeSeconds; // seconds since the first record (may go negative past midnight)
    int32_t readout;     // value for the six-digit readout; the log carries none, so 0
    int32_t channel1;    // chart channels; the log carries none, so 0
    int32_t channel2;
    int32_t channel3;
    double longitude; // degrees, east positive
    double latitude;  // degrees, north positive
    double angle2;    // whole degrees 0..60
    double angle1;    // whole degrees 0..60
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

    void Clear() {
        records.reset();
        count = 0;
        capacity = 0;
    }
    bool IsEmpty() const { return count == 0; }
};

// Spare zero records kept past the parsed ones.
inline constexpr std::size_t kSpareRecords = 1024;
