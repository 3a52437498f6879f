// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/SeventyMaiProBox.h"

#include "mp4/Bytes.h"

#include <cmath>

namespace {

// degrees x 100000 + minutes x 1000 as degrees; NaN for minutes of 60 or more.
double Degrees(std::uint32_t value, std::uint32_t maxDegrees) {
    // Splits value at 100000: 3745123 reads as 37 degrees and 45.123 minutes, 37.75205 degrees.
    // The remainder can reach 99.999 minutes, so minutes of 60 or more give NaN, as do degrees
    // past maxDegrees.
    const std::uint32_t degrees = value / 100000;
    const double minutes = (value % 100000) / 1000.0;
    if (degrees > maxDegrees || minutes >= 60)
        return NAN;
    return degrees + minutes / 60;
}

} // namespace

std::vector<GpsFix> ParseSeventyMaiPro(std::string_view payload) {
    std::vector<GpsFix> fixes;
    // Only whole records count: a trailing part of a record is left unread.
    const std::size_t count = payload.size() / kSeventyMaiProRecord;
    for (std::size_t i = 0; i < count; ++i) {
        const char* r = payload.data() + i * kSeventyMaiProRecord;
        if (U32Le(r) != 1 || U32Le(r + 4) == 0)
            continue; // not a record, or no fix at this second
        // Each hemisphere letter sits just before its u32 value, at 16 for the latitude (value at
        // 17) and at 21 for the longitude (value at 22).
        const char latRef = r[16], lonRef = r[21];
        if ((latRef != 'N' && latRef != 'S') || (lonRef != 'E' && lonRef != 'W'))
            continue;
        GpsFix fix;
        // The record's index is its second, so a record skipped above still holds its place and
        // leaves a one-second gap.
        fix.seconds = double(i);
        fix.latitude = Degrees(U32Le(r + 17), 90) * (latRef == 'S' ? -1 : 1);
        fix.longitude = Degrees(U32Le(r + 22), 180) * (lonRef == 'W' ? -1 : 1);
        fix.speedKmh = U32Le(r + 12) / 1000.0;
        // Degrees gives NaN for an unreadable value and the sign keeps it NaN, so such a record is
        // dropped here.
        if (std::isfinite(fix.latitude) && std::isfinite(fix.longitude))
            fixes.push_back(fix);
    }
    return fixes;
}

std::vector<GpsFix> ReadSeventyMaiPro(const CByteSource& bytes) {
    // Searched over the whole file, so only a box at the top level is found.
    const std::optional<Mp4Box> box = FindBox(bytes, 0, bytes.Size(), FourCc("GPS "));
    if (!box)
        return {};
    return ParseSeventyMaiPro(ReadPayload(bytes, *box, kMaxSeventyMaiProBytes));
}
