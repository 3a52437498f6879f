// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an NMEA log or a camera's .gps file.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/sidecar/NmeaLog.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckFixes(ParseNmea(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
