// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "gps/mp4/BoxWalker.h"

#include <string_view>
#include <vector>

// GoPro's GPMF metadata: a track of format 'gpmd' whose samples are nested key-length-value
// items (DEVC > STRM > ...). A stream with GPS5 (latitude, longitude, altitude, 2D and 3D
// speed as integers over SCAL) also holds GPSU, the UTC time of its first sample, and GPSF,
// the kind of fix (0 none, 2 or 3 a fix). Each sample covers about a second: its first GPS5
// entry becomes the fix of that second.

// A sample larger than this is not read.
inline constexpr std::size_t kMaxGpmfSample = std::size_t(1) << 20;

// The fixes of one GPMF sample (normally one).
std::vector<GpsFix> ParseGpmfSample(std::string_view sample);

// The fixes of the movie's first 'gpmd' track.
std::vector<GpsFix> ReadGpmf(const CByteSource& bytes, const Mp4Box& moov);
