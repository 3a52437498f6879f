// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <optional>
#include <string_view>
#include <vector>

// GoPro's GPMF metadata: a track of format 'gpmd' whose samples are nested key-length-value
// items (DEVC > STRM > ...), each item a four-character key, a type character, a structure
// size (u8) and a repeat count (u16, big-endian), its data padded to four bytes. Three
// streams carry GPS:
// - GPS5 (latitude, longitude, altitude, 2D and 3D speed as integers over SCAL), with GPSU,
//   the UTC time of its first entry, and GPSF, the kind of fix (0 none, 2 or 3 a fix). Each
//   sample covers about a second: its first GPS5 entry becomes the fix of that second.
// - GPS9 (HERO11 and later; TYPE "lllllllSS"): latitude, longitude, altitude, 2D and 3D
//   speed, days since 2000, seconds of the day, DOP and the kind of fix, in each entry.
// - GLPI (the Karma drone; TYPE "LllllsssS"): milliseconds since boot, latitude, longitude,
//   altitude, relative altitude, three speeds and the heading. SYST (two u64: the system
//   clock in microseconds and UTC in milliseconds, read together) dates them.
// Of GPS9 and GLPI the first entry with a fix in each second becomes the fix of that second.
// ACCL, the accelerometer, gives the fixes of its sample their G-sensor readings.

// A sample larger than this is not read.
inline constexpr std::size_t kMaxGpmfSample = std::size_t(1) << 20;

// Which stream the fixes came from.
enum class GpmfGps { kGps5, kGps9, kGlpi };

// SYST: the moment at which the system clock read systemUs and UTC was utcMs.
struct GpmfClock {
    double systemUs = 0;
    double utcMs = 0;
};

// The fixes of one GPMF sample (normally one); GPS5 where the sample has it, else GPS9, else
// GLPI. clock carries the last SYST from sample to sample (a SYST in this sample replaces
// it); kind, when given, is set to the stream the fixes came from.
std::vector<GpsFix> ParseGpmfSample(std::string_view sample, std::optional<GpmfClock>* clock = nullptr,
                                    GpmfGps* kind = nullptr);

// The fixes of the movie's first 'gpmd' track.
std::vector<GpsFix> ReadGpmf(const CByteSource& bytes, const Mp4Box& moov, GpmfGps* kind = nullptr);
