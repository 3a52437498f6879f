// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <string_view>
#include <vector>

// The `gps0` atom that several makers append after the movie's boxes: 32-byte records of
// one fix each, and beside it a `gsen` atom of G-sensor readings (three signed bytes, in
// sixteenths of a g) that run evenly alongside the fixes.

inline constexpr std::size_t kGps0RecordSize = 32;
inline constexpr std::size_t kGsenRecordSize = 3;
// The largest atom read: over a day of fixes at one a second.
inline constexpr std::size_t kMaxGps0Bytes = std::size_t(32) << 20;

// The fixes of a gps0 payload, with the readings of a gsen payload (may be empty) spread
// over them. A payload that is not a whole number of records, or whose first record is
// not a fix, is refused (an obfuscated text variant uses the same name).
std::vector<GpsFix> ParseGps0(std::string_view gps0, std::string_view gsen);

// The top-level gps0 and gsen atoms of a movie, read.
std::vector<GpsFix> ReadGps0(const CByteSource& bytes);
