// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <optional>
#include <string_view>
#include <vector>

// Vueroid cameras keep GPS and G-sensor together in a 'tvxt' track whose sample
// description is 'mp4s': 72-byte samples about twenty times a second. Little-endian: f32
// acceleration in g along three axes at 40, 44 and 48; the latitude's hemisphere at 52
// (1 north) and the longitude's at 53 (1 east); i16 altitude in metres at 54; f32 speed in
// km/h at 56; f32 latitude and longitude as DDDmm.mmmm at 60 and 64; and at 68 a u32 count
// of seconds since 1970 on the camera's own clock, which keeps local time, not UTC.

inline constexpr std::size_t kVueroidSampleSize = 72;

// The fix of one sample, dated by the camera's clock; nullopt when it is no fix.
std::optional<GpsFix> ParseVueroidSample(std::string_view sample);

// The fixes of the movie's first 'tvxt' track, one a second: the first sample of each
// second of the camera's clock, with the acceleration measured then.
std::vector<GpsFix> ReadVueroid(const CByteSource& bytes, const Mp4Box& moov);
