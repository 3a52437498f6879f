// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as one Vueroid tvxt sample, and as a movie with a tvxt track.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/mp4/VueroidTrack.h"
#include "mp4/Bytes.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto fix = ParseVueroidSample(text))
        CheckFixes({*fix});
    const CMemoryBytes bytes(text);
    if (const auto moov = FindBox(bytes, 0, bytes.Size(), FourCc("moov")))
        CheckFixes(ReadVueroid(bytes, *moov));
    return 0;
}
