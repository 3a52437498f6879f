// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <vector>

// BlackVue's `gps ` box: NMEA lines, each after its time in milliseconds since 1970 in
// brackets ("[1438416030000]$GPRMC,..."), ended by NULs. The camera puts the box in a
// top-level `free` box beside its other boxes; it is looked for at the top level and in
// moov too. Told from the binary `gps ` lists of other makers by its text.

// The largest box read: a day of sentences.
inline constexpr std::size_t kMaxBlackVueGpsBytes = std::size_t(32) << 20;

// The fixes of the box's sentences (bad checksums dropped); empty when there is none.
std::vector<GpsFix> ReadBlackVueGps(const CByteSource& bytes);
