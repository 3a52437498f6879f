// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a movie with BlackVue's gps box of NMEA text, at the top level, in a
// free box or in moov.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/mp4/BlackVueGps.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CMemoryBytes movie(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckFixes(ReadBlackVueGps(movie));
    return 0;
}
