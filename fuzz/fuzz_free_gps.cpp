// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as one freeGPS block, and as a movie whose moov lists such blocks.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/mp4/FreeGps.h"
#include "mp4/Bytes.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<GpsFix> fixes;
    if (auto fix = ParseFreeGpsBlock(text))
        fixes.push_back(*fix);
    CheckFixes(fixes);
    const CMemoryBytes bytes(text);
    if (const auto moov = FindBox(bytes, 0, bytes.Size(), FourCc("moov")))
        CheckFixes(ReadFreeGps(bytes, *moov));
    return 0;
}
