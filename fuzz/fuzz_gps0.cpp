// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as gsen and gps0 payloads (the first byte says how many gsen readings),
// and as a
// movie with those atoms.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/mp4/Gps0Track.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size == 0)
        return 0;
    const std::size_t gsenSize = std::min<std::size_t>(size - 1, std::size_t(data[0]) * kGsenRecordSize);
    CheckFixes(ParseGps0(text.substr(1 + gsenSize), text.substr(1, gsenSize)));
    CheckFixes(ReadGps0(CMemoryBytes(text)));
    return 0;
}
