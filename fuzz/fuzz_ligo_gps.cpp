// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a movie's end with a LigoGPS trailer, and as one record's text.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/mp4/LigoGpsTrailer.h"
#include "mp4/ByteSource.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const LigoGps ligo = ReadLigoGps(CMemoryBytes(bytes));
    if ((ligo.plain && !ligo.trailer) || (!ligo.plain && !ligo.fixes.empty()))
        std::abort();
    CheckFixes(ligo.fixes);
    std::vector<GpsFix> fixes;
    if (auto fix = ParseLigoRecord(bytes.substr(0, 128)))
        fixes.push_back(*fix);
    CheckFixes(fixes);
    return 0;
}
