// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as one 70mai block, as a 70mai Pro GPS payload, and as a movie with a
// 70mai list in moov and a GPS box after it.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/mp4/SeventyMaiList.h"
#include "gps/mp4/SeventyMaiProBox.h"
#include "mp4/Bytes.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (std::optional<GpsFix> fix = ParseSeventyMaiBlock(bytes)) {
        fix->seconds = 0;
        CheckFixes({*fix});
    }
    CheckFixes(ParseSeventyMaiPro(bytes));
    const CMemoryBytes movie(bytes);
    if (const auto moov = FindBox(movie, 0, movie.Size(), FourCc("moov")))
        CheckFixes(ReadSeventyMaiList(movie, *moov));
    CheckFixes(ReadSeventyMaiPro(movie));
    return 0;
}
