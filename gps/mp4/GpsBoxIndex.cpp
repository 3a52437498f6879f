// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/GpsBoxIndex.h"

#include "mp4/Bytes.h"

#include <string>

// The header's second u32 is the count, and it is clamped to the pairs the payload can hold: a
// 40-byte payload claiming 100 pairs gives (40-8)/8 = 4.
std::vector<GpsBlockRef> ReadGpsBlockList(const CByteSource& bytes, const Mp4Box& gpsBox) {
    std::vector<GpsBlockRef> refs;
    if (gpsBox.PayloadSize() < 8)
        return refs;
    char head[8];
    if (!bytes.ReadAt(gpsBox.PayloadOffset(), head, sizeof head))
        return refs;
    const std::uint64_t room = (gpsBox.PayloadSize() - 8) / 8;
    const std::uint64_t count = std::min<std::uint64_t>({U32Be(head + 4), room, kMaxListedGpsBlocks});
    const std::string pairs = bytes.ReadString(gpsBox.PayloadOffset() + 8, std::size_t(count * 8));
    // A short read gives an empty list rather than part of one.
    if (pairs.size() != count * 8)
        return refs;
    refs.reserve(std::size_t(count));
    for (std::uint64_t i = 0; i < count; ++i)
        refs.push_back({U32Be(pairs.data() + i * 8), U32Be(pairs.data() + i * 8 + 4)});
    return refs;
}
