// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/NovatekRecord.h"

#include "gps/mp4/VantrueRecord.h"
#include "mp4/Bytes.h"

#include <cmath>

namespace {

constexpr double kKnotsToKmh = 1.852;

bool IsHemisphere(char c, char positive, char negative) {
    return c == positive || c == negative;
}

} // namespace

// The fields start with six little-endian u32 (hour, minute, second, year, month, day), then the
// status and hemisphere letters at 24 to 26, and f32 latitude, longitude, knots and course from
// 28.
std::optional<GpsFix> ParseNovatekFields(const char* p) {
    const std::uint32_t hour = U32Le(p), minute = U32Le(p + 4), second = U32Le(p + 8);
    std::uint32_t year = U32Le(p + 12);
    const std::uint32_t month = U32Le(p + 16), day = U32Le(p + 20);
    const char status = p[24], latRef = p[25], lonRef = p[26];
    if (hour > 23 || minute > 59 || second > 59 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // A year below 100 counts from 2000, so 26 gives 2026; a full year must lie between 2000 and
    // 2199.
    if (year < 100)
        year += 2000;
    else if (year < 2000 || year > 2199)
        return std::nullopt;
    // A void second gives a default fix rather than nullopt, so callers can tell "no fix yet" from
    // bytes that are no record.
    if (status == 'V')
        return GpsFix{}; // the receiver had no fix at this second
    if (status != 'A' || !IsHemisphere(latRef, 'N', 'S') || !IsHemisphere(lonRef, 'E', 'W'))
        return std::nullopt;
    const float rawLat = F32Le(p + 28), rawLon = F32Le(p + 32);
    // One layout writes zeros here and its encrypted position further on: a classic block
    // on the equator itself cannot be told from it.
    if (!(rawLat > 0 && rawLat <= 9000 && rawLon >= 0 && rawLon <= 18000))
        return std::nullopt;
    GpsFix fix;
    fix.seconds = UtcSeconds(int(year), int(month), int(day), int(hour), int(minute), second);
    fix.dated = true;
    // The degree-minute values become degrees, and the hemisphere letter gives the sign.
    fix.latitude = DegreesFromDegreeMinutes(rawLat) * (latRef == 'S' ? -1 : 1);
    fix.longitude = DegreesFromDegreeMinutes(rawLon) * (lonRef == 'W' ? -1 : 1);
    if (!std::isfinite(fix.seconds) || !std::isfinite(fix.latitude) || !std::isfinite(fix.longitude))
        return std::nullopt;
    const float knots = F32Le(p + 36), course = F32Le(p + 40);
    // Speed is set only when it is finite and not negative: 10 knots gives 18.52 km/h.
    if (std::isfinite(knots) && knots >= 0)
        fix.speedKmh = double(knots) * kKnotsToKmh;
    // A course that is NaN or outside 0 to 360 leaves the fix without one.
    if (std::isfinite(course) && course >= 0 && course <= 360)
        fix.courseDegrees = course;
    return fix;
}

std::optional<GpsFix> ParseNovatekRecord(std::string_view m) {
    if (m.size() < 12 || m.substr(0, 8) != "freeGPS ")
        return std::nullopt;
    const std::uint32_t length = U32Le(m.data() + 8);
    if (length == kVantrueLength)
        return ParseVantrueRecord(m);
    if (length != kNovatekLongLength && length != kNovatekShortLength)
        return std::nullopt;
    // The fields start at 12 + L - 44 from the mark: 44 for the long layout (L = 76) and 12 for
    // the short one (L = 44), as the header describes.
    const std::size_t fields = 12 + length - 44;
    // All of the field bytes must be present before they are read.
    if (m.size() < fields + kNovatekFieldBytes)
        return std::nullopt;
    return ParseNovatekFields(m.data() + fields);
}
