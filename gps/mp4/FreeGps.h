// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <optional>
#include <string_view>
#include <vector>

// Novatek's "freeGPS" blocks: a `gps ` box in `moov` lists (offset, size) pairs, each
// pointing to a `free` atom whose payload begins "GPS " and holds one fix.

// The classic block is at least this long: its fix ends at byte 92.
inline constexpr std::size_t kFreeGpsMinBlock = 92;
// The fixes read from blocks at most (a day of one a second, and more), as many as a
// `gps ` box may list.
inline constexpr std::uint32_t kMaxFreeGpsBlocks = 1u << 20;

// What one block holds, when its layout is the classic one beyond doubt: nullopt for any
// other layout; a fix with NaN latitude for a void ('V') record.
std::optional<GpsFix> ParseFreeGpsBlock(std::string_view block);

// What one block that a `gps ` box lists holds: the classic block, else a record of the
// short or Vantrue layout (see NovatekRecord.h) from its mark on.
std::optional<GpsFix> ParseListedBlock(std::string_view block);

// The fixes of the blocks that the `gps ` box inside moov lists, in its order. Only the
// first few hundred bytes of each block are read; a pair pointing outside the file, or at
// anything but a freeGPS atom, gives nothing. Empty when the box is missing.
std::vector<GpsFix> ReadFreeGps(const CByteSource& bytes, const Mp4Box& moov);
