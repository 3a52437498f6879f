// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <optional>
#include <string_view>
#include <vector>

// 70mai's blocks (A810 and its kin), listed by the `gps ` box in moov as Novatek's are but
// of another layout (little-endian): at 30 the status 'A', at 31 an i32 latitude and at 35
// an i32 longitude in 1e-7 degrees (signed, no hemisphere letter), at 39 a u16 course in
// degrees. The block has no clock and no speed: its fixes are counted a second apart, by
// their place in the list, and undated.

// Bytes of a block that hold its fix.
inline constexpr std::size_t kSeventyMaiBlockBytes = 41;

// The fix of one block (its first bytes), seconds left NaN; nullopt for anything else.
std::optional<GpsFix> ParseSeventyMaiBlock(std::string_view block);

// The fixes of the blocks that moov's `gps ` box lists. The size the list gives a block is
// trusted over the block's own size field.
std::vector<GpsFix> ReadSeventyMaiList(const CByteSource& bytes, const Mp4Box& moov);
