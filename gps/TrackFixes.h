// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <cmath>
#include <cstdint>
#include <vector>

// One fix as a source other than the camera's text log gives it, before it becomes a
// record. NaN marks a value the source does not have.
struct GpsFix {
    double seconds = NAN;         // UTC seconds since 1970 when dated, else seconds of an undated day
    bool dated = false;           // seconds holds a date as well as a time
    bool cameraLocalTime = false; // seconds is the camera's own clock read as if UTC
    double latitude = NAN;        // degrees, north positive
    double longitude = NAN;       // degrees, east positive
    double speedKmh = NAN;
    double altitudeMetres = NAN;
    double courseDegrees = NAN; // 0 = north, clockwise
    bool hasAcceleration = false;
    GpsAcceleration acceleration;
    // Where the sensor reads faster than the receiver: its readings from this fix to the
    // next, evenly spread over that time (acceleration is the first). Empty otherwise.
    std::vector<GpsAcceleration> readings;
};

// The most readings a fix keeps: a sensor's 200 a second, and more than any jolt needs.
inline constexpr std::size_t kMaxReadingsPerFix = 256;

// A source gives at most this many fixes: a year of one a second.
inline constexpr std::size_t kMaxFixes = std::size_t(1) << 25;

// Empties the track, then fills it with the sound fixes in order: a fix without a place
// on the earth (nothing, out of range, or exactly 0,0, which receivers report before they
// have a fix) is left out, and so is one whose time does not come after the fix before
// (cameras repeat a fix, and a damaged file can send the clock back). Times count from the
// first fix kept. The track knows a speed, altitude, course or acceleration when every fix
// kept has one, and the date when every fix is dated. The readings of fixes that have
// several go into sensorReadings, each at its own time: spread over the time to the next
// fix kept, at most a second (the last fix's over a second). False when no fix was kept.
bool FillTrackFromFixes(CGpsTrack& track, const std::vector<GpsFix>& fixes);

// Degrees from the DDDmm.mmmm form of NMEA and the cameras (ddd degrees and mm.mmmm
// minutes); NaN when the minutes are 60 or more or the value is not finite.
double DegreesFromDegreeMinutes(double value);

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);

// Seconds since 1970 of a UTC date and time; NaN for a date or time out of range.
double UtcSeconds(int year, int month, int day, int hour, int minute, double second);

// The date code of a GpsRecord for seconds since 1970.
std::int32_t DateCodeOfUtcSeconds(double seconds);
