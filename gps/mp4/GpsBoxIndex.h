// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/BoxWalker.h"

#include <cstdint>
#include <vector>

// The list that several makers put in a `gps ` box inside moov: u32 version, u32 count, then
// count pairs of u32 offset and u32 size, all big-endian, each pair pointing at one GPS
// block somewhere in the file.
struct GpsBlockRef {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

// A list names at most this many blocks (a day of one a second, and more).
inline constexpr std::uint32_t kMaxListedGpsBlocks = 1u << 20;

// The pairs the box holds, whatever its count claims beyond them, at most
// kMaxListedGpsBlocks; empty for a box too short for its header.
std::vector<GpsBlockRef> ReadGpsBlockList(const CByteSource& bytes, const Mp4Box& gpsBox);
