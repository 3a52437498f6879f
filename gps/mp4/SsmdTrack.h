// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <optional>
#include <string_view>
#include <vector>

// SigmaStar cameras keep their GPS in a 'meta' track whose sample description is 'ssmd':
// one 40-byte sample a second. Little-endian: f64 latitude and f64 longitude in signed
// degrees (4294967295.0 when the receiver has no fix), u16 altitude in metres at 16, u16
// speed in km/h at 20, then u8 year - 1900, month, day, hour, minute, second at 22..27 and
// the course in 2-degree steps at 28. On a row with a fix the clock is the receiver's UTC
// and the month counts from 1; on a row without one the clock is the camera's local time
// and the month counts from 0, so such a row dates nothing.

inline constexpr std::size_t kSsmdSampleSize = 40;

// The fix of one sample; nullopt for a row without a fix or one that does not read as a fix.
std::optional<GpsFix> ParseSsmdSample(std::string_view sample);

// The fixes of the movie's first 'ssmd' track.
std::vector<GpsFix> ReadSsmd(const CByteSource& bytes, const Mp4Box& moov);
