// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <string_view>
#include <vector>

// 70mai Pro's top-level `GPS ` box, after moov: 36-byte records, little-endian: u32 1, u32
// fix flag (0 for none), u32 sequence number, u32 speed in km/h x 1000, then 'N' or 'S' and a
// u32 latitude, 'E' or 'W' and a u32 longitude, each as degrees x 100000 + minutes x 1000.
// No clock: the fixes are counted a second apart, by their place in the box, and undated.

inline constexpr std::size_t kSeventyMaiProRecord = 36;
// The largest box read: over a day of records at one a second.
inline constexpr std::size_t kMaxSeventyMaiProBytes = kSeventyMaiProRecord << 17;

// The fixes of a `GPS ` payload, the whole records in it.
std::vector<GpsFix> ParseSeventyMaiPro(std::string_view payload);

// The top-level `GPS ` box of a movie, read.
std::vector<GpsFix> ReadSeventyMaiPro(const CByteSource& bytes);
