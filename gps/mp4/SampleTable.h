// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/BoxWalker.h"

#include <cstdint>
#include <optional>
#include <vector>

// Where the samples of one track lie in the file.
struct Mp4Sample {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

// A track holds at most this many samples here (timed metadata comes once a second).
inline constexpr std::uint32_t kMaxTrackSamples = 1u << 20;

// The samples of the track whose sample table (stbl) is given, from its stsz, stsc and
// stco or co64 boxes. Entries that the boxes claim but do not hold are not read; an empty
// list for a table that does not add up.
std::vector<Mp4Sample> ReadSampleTable(const CByteSource& bytes, const Mp4Box& stbl);

// The stbl box of the first track of moov whose first sample description has the format
// (e.g. 'gpmd', 'ssmd', 'tx3g') and, where a handler is given, whose hdlr names that
// handler type (e.g. 'meta', 'sbtl').
std::optional<Mp4Box> FindTrackOfFormat(const CByteSource& bytes, const Mp4Box& moov, std::uint32_t format,
                                        std::optional<std::uint32_t> handler = std::nullopt);
