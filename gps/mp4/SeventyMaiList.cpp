// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/SeventyMaiList.h"

#include "gps/mp4/GpsBoxIndex.h"
#include "mp4/Bytes.h"

#include <cmath>

// A block holds the status 'A' at byte 30, then little-endian signed latitude and longitude at 31
// and 35 in 1e-7 degrees, and the u16 course at 39; 481000000 gives 48.1 degrees.
std::optional<GpsFix> ParseSeventyMaiBlock(std::string_view b) {
    if (b.size() < kSeventyMaiBlockBytes || b[30] != 'A')
        return std::nullopt;
    // The cast to a signed 32-bit value gives the south and west their negative signs.
    const double latitude = std::int32_t(U32Le(b.data() + 31)) * 1e-7;
    const double longitude = std::int32_t(U32Le(b.data() + 35)) * 1e-7;
    const unsigned course = U16Le(b.data() + 39);
    if (std::fabs(latitude) > 90 || std::fabs(longitude) > 180 || course > 360)
        return std::nullopt;
    GpsFix fix;
    fix.latitude = latitude;
    fix.longitude = longitude;
    fix.courseDegrees = course;
    return fix;
}

std::vector<GpsFix> ReadSeventyMaiList(const CByteSource& bytes, const Mp4Box& moov) {
    std::vector<GpsFix> fixes;
    const std::optional<Mp4Box> list = FindChild(bytes, moov, FourCc("gps "));
    if (!list)
        return fixes;
    const std::vector<GpsBlockRef> refs = ReadGpsBlockList(bytes, *list);
    // Every block is prefetched first, before the reads that follow.
    for (const GpsBlockRef& ref : refs)
        bytes.Prefetch(ref.offset, kSeventyMaiBlockBytes);
    char block[kSeventyMaiBlockBytes];
    std::uint64_t previousOffset = 0;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // Blocks are written one after the other as the camera records: a pair pointing back
        // is a loop or a lie.
        if (i > 0 && refs[i].offset <= previousOffset)
            continue;
        if (refs[i].size < kSeventyMaiBlockBytes || !bytes.ReadAt(refs[i].offset, block, sizeof block))
            continue;
        previousOffset = refs[i].offset;
        if (std::optional<GpsFix> fix = ParseSeventyMaiBlock(std::string_view(block, sizeof block))) {
            // seconds holds the block's place in the list, one per pair, so skipped pairs leave
            // gaps in the sequence.
            fix->seconds = double(i);
            fixes.push_back(*fix);
        }
    }
    return fixes;
}
