// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/TrackFixes.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Every bit a fix can give; FillTrackFromFixes starts from all of them and drops a bit as soon as
// a single kept fix lacks it, so a bit holds for the whole track or not at all.
constexpr std::uint32_t kMeasured =
    kKnowsSpeed | kKnowsAltitude | kKnowsCourse | kKnowsAcceleration | kKnowsDateTime;

// A place must be finite and within ±90° and ±180°. Exactly 0,0 counts as no fix, so
// DegreesFromDegreeMinutes' NaN and a receiver's zeros both fail here.
bool IsPlace(const GpsFix& fix) {
    return std::isfinite(fix.latitude) && std::isfinite(fix.longitude) && std::fabs(fix.latitude) <= 90 &&
           std::fabs(fix.longitude) <= 180 && !(fix.latitude == 0 && fix.longitude == 0);
}

// Rounds to the nearest hundredth, halves away from zero: 36.5 gives 3650.
std::int32_t Hundredths(double value) {
    return std::int32_t(std::lround(value * 100));
}

} // namespace

// Days from 1970-01-01 in the proleptic Gregorian calendar, counting years from March so that the
// leap day ends the year: 1970-03-01 gives 31 + 28 = 59. Negative years fall into the right
// 400-year era through the y - 399 step.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// NMEA's ddmm.mmmm: 4807.038 is 48 degrees and 7.038 minutes, 48.1173. Minutes of 60 or more give
// NaN, which IsPlace rejects; the sign is kept.
double DegreesFromDegreeMinutes(double value) {
    if (!std::isfinite(value))
        return NAN;
    const double magnitude = std::fabs(value);
    const double degrees = std::floor(magnitude / 100);
    const double minutes = magnitude - degrees * 100;
    if (minutes >= 60)
        return NAN;
    const double result = degrees + minutes / 60;
    return value < 0 ? -result : result;
}

// Any field out of range gives NaN. The negated test also rejects a NaN second, and 60 is allowed
// for a leap second.
double UtcSeconds(int year, int month, int day, int hour, int minute, double second) {
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || !(second >= 0 && second < 61))
        return NAN;
    return double(DaysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60) +
           second;
}

// The inverse of DaysFromCivil, packed as GpsRecord's date code. The days are floored, so a
// negative time falls on the day before. 59 * 86400 gives 1970-03-01, which is (1970 * 16 + 3) *
// 32 + 1 = 1008737.
std::int32_t DateCodeOfUtcSeconds(double seconds) {
    // civil_from_days
    std::int64_t z = std::int64_t(std::floor(seconds / 86400)) + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = std::int64_t(yoe) + era * 400 + (m <= 2);
    return std::int32_t((y * 16 + m) * 32 + d);
}

namespace {

// The readings of the kept fixes at their own times, where any fix has more than one.
void AddSensorReadings(CGpsTrack& track, const std::vector<const GpsFix*>& kept) {
    // With at most one reading per fix, the per-record acceleration says it all, and
    // sensorReadings stays empty.
    const bool several =
        std::any_of(kept.begin(), kept.end(), [](const GpsFix* f) { return f->readings.size() > 1; });
    if (!several)
        return;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const GpsFix& fix = *kept[i];
        // The readings of a fix left out (no place, a time gone back) are gone with it:
        // those of the fix before reach no further than a second.
        const double span = i + 1 < kept.size() ? std::min(1.0, kept[i + 1]->seconds - fix.seconds) : 1.0;
        // Reading k sits k/n of the span after its fix. With ten readings and a one-second span,
        // the fourth lands at 0.3 s.
        const std::size_t n = std::min(fix.readings.size(), kMaxReadingsPerFix);
        for (std::size_t k = 0; k < n; ++k) {
            // Picks evenly spaced readings when a fix has more than the cap.
            const std::size_t from = k * fix.readings.size() / n; // evenly, when there are too many
            track.sensorReadings.push_back(
                {int(i), float(span * double(from) / double(fix.readings.size())), fix.readings[from]});
        }
        // A fix with only its one acceleration still gives a reading at its own time, so no record
        // drops out of the sequence.
        if (fix.readings.empty() && fix.hasAcceleration)
            track.sensorReadings.push_back({int(i), 0, fix.acceleration});
    }
}

} // namespace

// Returns false with the track empty when no fix can be kept or the records cannot be allocated.
bool FillTrackFromFixes(CGpsTrack& track, const std::vector<GpsFix>& fixes) {
    track.Clear();
    std::vector<const GpsFix*> kept;
    kept.reserve(std::min(fixes.size(), kMaxFixes));
    // Dated and undated times cannot be put in one order: where some fixes have a date
    // (a receiver logs its date only once it knows it), the undated ones are left out.
    bool anyDated = false;
    // Needs a whole pass first, so that the next loop knows which kind of time to keep.
    for (const GpsFix& fix : fixes)
        anyDated = anyDated || (fix.dated && IsPlace(fix) && std::isfinite(fix.seconds));
    for (const GpsFix& fix : fixes) {
        if (kept.size() == kMaxFixes)
            break;
        // Without any dated fix the undated ones are kept; with one, only the dated ones.
        if (!IsPlace(fix) || !std::isfinite(fix.seconds) || fix.dated != anyDated)
            continue;
        // Times must rise strictly; a repeated or earlier time is dropped, not sorted in.
        if (!kept.empty() && !(fix.seconds > kept.back()->seconds))
            continue;
        // Seconds counted from the first fix must fit the record's field.
        if (!kept.empty() && fix.seconds - kept.front()->seconds > 2e9)
            break;
        kept.push_back(&fix);
    }
    if (kept.empty())
        return false;

    std::uint32_t knows = kMeasured;
    for (const GpsFix* fix : kept) {
        // Each bound keeps Hundredths below 2^31: 2e7 km/h gives 2e9.
        if (!std::isfinite(fix->speedKmh) || fix->speedKmh < 0 || fix->speedKmh > 2e7)
            knows &= ~kKnowsSpeed;
        if (!std::isfinite(fix->altitudeMetres) || std::fabs(fix->altitudeMetres) > 2e7)
            knows &= ~kKnowsAltitude;
        if (!std::isfinite(fix->courseDegrees) || std::fabs(fix->courseDegrees) > 1e6)
            knows &= ~kKnowsCourse;
        if (!fix->hasAcceleration)
            knows &= ~kKnowsAcceleration;
        if (!fix->dated)
            knows &= ~kKnowsDateTime;
    }

    // The spares stay zero because calloc fills them.
    const std::size_t capacity = kept.size() + kSpareRecords;
    auto* records = static_cast<GpsRecord*>(std::calloc(capacity, sizeof(GpsRecord)));
    if (!records)
        return false;
    track.records.reset(records);
    track.capacity = capacity;
    track.count = int(kept.size());
    track.knows = knows;
    const double first = kept.front()->seconds;
    if (knows & kKnowsDateTime) {
        track.firstFixUnixSeconds = std::int64_t(std::floor(first));
        for (const GpsFix* fix : kept)
            track.cameraLocalTime = track.cameraLocalTime || fix->cameraLocalTime;
    }
    if (knows & kKnowsAcceleration)
        track.acceleration.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const GpsFix& fix = *kept[i];
        GpsRecord& r = records[i];
        r.dateCode = (knows & kKnowsDateTime) ? DateCodeOfUtcSeconds(fix.seconds) : 1024000;
        // Both times are floored before subtracting: 100.7 and 101.2 give 1, not 0.
        r.timeSeconds = std::int32_t(std::floor(fix.seconds) - std::floor(first));
        r.latitude = fix.latitude;
        r.longitude = fix.longitude;
        if (knows & kKnowsSpeed) {
            r.readout = std::int32_t(std::lround(fix.speedKmh));
            r.channel1 = Hundredths(fix.speedKmh);
        }
        if (knows & kKnowsAltitude)
            r.channel2 = Hundredths(fix.altitudeMetres);
        if (knows & kKnowsCourse) {
            // fmod keeps the sign, so -90° becomes -9000 + 36000 = 27000. 359.999° rounds to
            // 36000, and % turns it into 0.
            std::int32_t course = Hundredths(std::fmod(fix.courseDegrees, 360.0));
            r.channel3 = course < 0 ? course + 36000 : course % 36000;
        }
        if (knows & kKnowsAcceleration)
            track.acceleration.push_back(fix.acceleration);
    }
    AddSensorReadings(track, kept);
    return true;
}
