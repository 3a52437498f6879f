// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/mp4/SampleTable.h"
#include "mp4/BoxWalker.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// The timed-metadata tracks in which cameras keep their GPS: found by the handler type of
// the track's media and the format of its first sample description, and read sample by
// sample with a limit on what the reading may cost. FindTrackOfFormat finds them.

// Calls visit with the first min(size, readBytes) bytes of each sample of the track, in
// order, until visit returns false. Samples smaller than minBytes, samples whose bytes are
// not in the file are passed over; the reading stops before it would pass budget bytes.
void ForEachTrackSample(const CByteSource& bytes, const Mp4Box& stbl, std::size_t minBytes,
                        std::size_t readBytes, std::uint64_t budget,
                        const std::function<bool(std::string_view sample)>& visit);
