// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/Gps0Track.h"

#include "mp4/Bytes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Reads one 32-byte record: little-endian f64 latitude and longitude in the degree-minute form
// DDMM.MMMM at bytes 0 and 8, a signed 32-bit altitude at 16, a u16 speed at 20, the date and time
// as bytes 22 to 27 with the year counted from 2000, and the course at 28.
std::optional<GpsFix> ParseRecord(const char* p) {
    const double rawLat = F64Le(p), rawLon = F64Le(p + 8);
    // The test is negated so that a NaN coordinate, which fails every comparison, is refused as
    // well.
    if (!(std::fabs(rawLat) <= 9000 && std::fabs(rawLon) <= 18000))
        return std::nullopt;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    GpsFix fix;
    fix.seconds = UtcSeconds(2000 + u[22], u[23], u[24], u[25], u[26], u[27]);
    if (!std::isfinite(fix.seconds))
        return std::nullopt;
    fix.dated = true;
    fix.latitude = DegreesFromDegreeMinutes(rawLat);
    fix.longitude = DegreesFromDegreeMinutes(rawLon);
    fix.altitudeMetres = std::int32_t(U32Le(p + 16));
    fix.speedKmh = U16Le(p + 20);
    // The course byte counts two-degree steps, so 45 gives 90 degrees.
    fix.courseDegrees = u[28] * 2.0;
    return fix;
}

} // namespace

std::vector<GpsFix> ParseGps0(std::string_view gps0, std::string_view gsen) {
    std::vector<GpsFix> fixes;
    // Only the first record decides whether the payload is taken as fixes; a later record that is
    // no fix is just skipped.
    if (gps0.empty() || gps0.size() % kGps0RecordSize != 0 || !ParseRecord(gps0.data()))
        return fixes;
    const std::size_t count = gps0.size() / kGps0RecordSize;
    fixes.reserve(count);
    const std::size_t readings = gsen.size() / kGsenRecordSize;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<GpsFix> fix = ParseRecord(gps0.data() + i * kGps0RecordSize);
        if (!fix)
            continue;
        if (readings > 0) {
            // The sensor samples faster than the receiver, with no times of its own: the
            // readings at the same fraction of their run as the fix is of the fixes, up to
            // the next fix's, belong to it.
            const std::size_t k = std::size_t((unsigned __int128)i * readings / count);
            const std::size_t end =
                std::max(k + 1, std::size_t((unsigned __int128)(i + 1) * readings / count));
            for (std::size_t j = k; j < end && j - k < kMaxReadingsPerFix; ++j) {
                const auto* g = reinterpret_cast<const signed char*>(gsen.data() + j * kGsenRecordSize);
                // Each byte is signed, in sixteenths of a g, so -16 gives -1 g.
                fix->readings.push_back({g[0] / 16.0f, g[1] / 16.0f, g[2] / 16.0f});
            }
            fix->hasAcceleration = true;
            fix->acceleration = fix->readings.front();
        }
        fixes.push_back(*fix);
    }
    return fixes;
}

std::vector<GpsFix> ReadGps0(const CByteSource& bytes) {
    std::optional<Mp4Box> gps0, gsen;
    // Only top-level boxes are seen, and only the first gps0 and first gsen are kept; returning
    // true walks on to the file's end.
    ForEachBox(bytes, 0, bytes.Size(), [&](const Mp4Box& box) {
        if (box.type == FourCc("gps0") && !gps0)
            gps0 = box;
        else if (box.type == FourCc("gsen") && !gsen)
            gsen = box;
        return true;
    });
    if (!gps0)
        return {};
    const std::string fixes = ReadPayload(bytes, *gps0, kMaxGps0Bytes);
    // Without gsen, the readings are empty and the fixes carry no acceleration.
    const std::string readings = gsen ? ReadPayload(bytes, *gsen, kMaxGps0Bytes) : std::string();
    return ParseGps0(fixes, readings);
}
