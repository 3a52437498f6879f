// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as one Thinkware subtitle sample, and as a movie with its tx3g track.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/mp4/ThinkwareText.h"
#include "gps/sidecar/NmeaLog.h"
#include "mp4/Bytes.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckFixes(ParseNmea(ThinkwareSampleNmea(text)));
    const CMemoryBytes bytes(text);
    if (const auto moov = FindBox(bytes, 0, bytes.Size(), FourCc("moov")))
        CheckFixes(ReadThinkware(bytes, *moov));
    return 0;
}
