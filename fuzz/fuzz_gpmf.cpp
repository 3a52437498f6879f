// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as one GPMF sample, and as a movie with a gpmd track.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/mp4/Gpmf.h"
#include "mp4/Bytes.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckFixes(ParseGpmfSample(text));
    const CMemoryBytes bytes(text);
    if (const auto moov = FindBox(bytes, 0, bytes.Size(), FourCc("moov")))
        CheckFixes(ReadGpmf(bytes, *moov));
    return 0;
}
