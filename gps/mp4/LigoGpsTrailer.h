// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CByteSource;

// LigoGPS cameras append their GPS to the movie after moov, outside any box. The file's
// last 8 bytes are "####" and a big-endian u32: how far back from the end the trailer's
// mark "****" lies. From the mark: "****", two u32, and then the directory in plain text,
// "SKIP" and "LIGOGPSINFO" padded with spaces to 16 bytes, a big-endian u32 count, and
// count records of a big-endian u32 index and 128 bytes of NUL-padded text such as
// "2026/08/03 11:34:53 N:48.100000 W:002.100000 19.0 km/h x: y: z: A:212.0 H: M:".
// Some cameras put an encrypted directory before the plain one, or write only that.

inline constexpr std::size_t kLigoRecordBytes = 4 + 128;

struct LigoGps {
    std::vector<GpsFix> fixes; // those of the plain directory, in its order
    bool trailer = false;      // the file ends in a LigoGPS trailer
    bool plain = false;        // the trailer holds the plain directory
};

// The fix of one record's text, dated by the camera's clock, with its speed; nullopt
// when the text is no fix.
std::optional<GpsFix> ParseLigoRecord(std::string_view text);

// The trailer at the end of the file. Only the trailer is read, and nothing outside the
// file: a distance or count that points past the file gives what lies inside it.
LigoGps ReadLigoGps(const CByteSource& bytes);
