// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipexport/RangeTrack.h"

#include "gps/TrackSpeed.h"
#include "gps/TrackStretch.h"
#include "gps/mp4/Gps0Track.h"
#include "trip/Trip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace {

// Writes the given count of bytes, least significant first; higher bytes of value are dropped.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// Writes most significant byte first, the order the box sizes take.
void PutBe32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

// Degrees as the receiver's ddmm.mmmm: whole degrees times 100 plus the minutes.
double DegreeMinutes(double degrees) {
    // Works on the magnitude and puts the sign back afterwards. Example: -12.5 gives 12 degrees
    // and 30 minutes, so -1230.0.
    const double magnitude = std::fabs(degrees);
    const double whole = std::floor(magnitude);
    const double value = whole * 100 + (magnitude - whole) * 60;
    return degrees < 0 ? -value : value;
}

// A box is a big-endian 32-bit size that counts its 8-byte header, then four characters of type,
// then the payload; type must have at least four characters.
std::string Box(const char* type, const std::string& payload) {
    std::string box;
    PutBe32(box, std::uint32_t(payload.size() + 8));
    box.append(type, 4);
    box += payload;
    return box;
}

} // namespace

// Keeps the fixes whose play position, spread over the movie's length in milliseconds, falls in
// [in, out), with Out itself excluded. The track comes back empty when it has no fixes, when the
// length is not positive, or when no fix falls in the stretch.
std::shared_ptr<const CGpsTrack> TrackWithin(const CGpsTrack& track, double movieSeconds, double inSeconds,
                                             double outSeconds) {
    auto within = std::make_shared<CGpsTrack>();
    if (track.count <= 0 || !track.records || movieSeconds <= 0)
        return within;
    const auto durationMs = std::int64_t(std::llround(movieSeconds * 1000));
    const double fromMs = inSeconds * 1000, toMs = outSeconds * 1000;
    int first = -1, last = -1;
    for (int i = 0; i < track.count; ++i) {
        const double at = PlayPositionOfFix(i, track.count, durationMs);
        if (at >= fromMs && at < toMs) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0)
        return within;
    // The copy runs from the first match to the last, so any fix between them is kept as well.
    const std::shared_ptr<CGpsTrack> stretch = CopyTrackStretch(track, first, last);
    if (!stretch)
        return within;
    // The stretch's clock starts at the time of its own first fix; when that time is unknown, the
    // stretch is marked as having no date and time.
    if (const auto unix = FixUnixSeconds(track, first))
        stretch->firstFixUnixSeconds = *unix;
    else
        stretch->knows &= ~std::uint32_t(kKnowsDateTime);
    return stretch;
}

// Builds one gps0 box from the fixes of all tracks in their order. When every fix written has an
// acceleration reading, it also builds a gsen box with three bytes for each fix.
std::string Gps0Boxes(const std::vector<const CGpsTrack*>& tracks) {
    std::string fixes, readings;
    bool everyReading = true;
    for (const CGpsTrack* track : tracks) {
        if (!track || track->count <= 0)
            continue;
        const std::vector<double> speeds = TrackSpeedsKmh(*track);
        const bool hasAcceleration =
            (track->knows & kKnowsAcceleration) && track->acceleration.size() == std::size_t(track->count);
        for (int i = 0; i < track->count; ++i) {
            const GpsRecord& r = track->records[i];
            const auto unix = FixUnixSeconds(*track, i);
            // Fixes with no time, no position of their own, a position of exactly 0,0, or a
            // position that is not finite are left out of both boxes.
            if (!unix || !track->HasOwnFix(i) || (r.latitude == 0 && r.longitude == 0) ||
                !std::isfinite(r.latitude) || !std::isfinite(r.longitude))
                continue;
            const std::time_t when = std::time_t(*unix);
            std::tm utc{};
            // tm_year counts from 1900, so 100..355 keeps the years 2000 to 2255, the ones a
            // single byte counting from 2000 can hold.
            if (!gmtime_r(&when, &utc) || utc.tm_year < 100 || utc.tm_year > 355)
                continue;
            std::string record;
            std::uint64_t bits;
            const double latitude = DegreeMinutes(r.latitude), longitude = DegreeMinutes(r.longitude);
            std::memcpy(&bits, &latitude, 8);
            PutLe(record, bits, 8);
            std::memcpy(&bits, &longitude, 8);
            PutLe(record, bits, 8);
            // When altitude is known, channel2 divided by 100 and rounded is stored as a signed
            // 32-bit value; otherwise 0.
            const auto altitude =
                (track->knows & kKnowsAltitude) ? std::int32_t(std::lround(r.channel2 / 100.0)) : 0;
            PutLe(record, std::uint32_t(altitude), 4);
            const double speed = speeds[std::size_t(i)];
            // The speed in km/h, rounded and clamped to 0..65535; a speed that is not finite is
            // written as 0.
            PutLe(record,
                  std::isfinite(speed) ? std::uint16_t(std::clamp(std::lround(speed), 0L, 65535L)) : 0, 2);
            // Six bytes, all UTC: year since 2000, month 1..12, day, hour, minute and second.
            for (const int part :
                 {utc.tm_year - 100, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec})
                record.push_back(char(part));
            // The course in steps of two degrees.
            const double course = (track->knows & kKnowsCourse) ? r.channel3 / 100.0 : 0;
            // The double fmod brings a negative course into 0..360; halving and %180 keep the byte
            // within 0..179. Example: 359 degrees halves to 179.5, rounds to 180 and wraps to 0.
            record.push_back(char(std::lround(std::fmod(std::fmod(course, 360) + 360, 360) / 2) % 180));
            // Three zero bytes bring the record to 32 bytes: 8 + 8 + 4 + 2 + 6 + 1 + 3.
            record.append(3, '\0');
            fixes += record;
            if (hasAcceleration) {
                const GpsAcceleration& a = track->acceleration[std::size_t(i)];
                // Each axis is multiplied by 16 and clamped to a signed byte. Example: 1.0 gives
                // 16.
                for (const float g : {a.x, a.y, a.z})
                    readings.push_back(char(std::clamp(std::lround(g * 16), -128L, 127L)));
            } else {
                // A single fix written without a reading means no gsen box at all.
                everyReading = false;
            }
        }
    }
    // When no fix can be written, no boxes are returned, so nothing is appended to the movie.
    if (fixes.empty())
        return {};
    // The record layout built above depends on these two sizes.
    static_assert(kGps0RecordSize == 32 && kGsenRecordSize == 3);
    std::string boxes = Box("gps0", fixes);
    if (everyReading && !readings.empty())
        boxes += Box("gsen", readings);
    return boxes;
}
