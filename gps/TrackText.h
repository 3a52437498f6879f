// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <cstddef>

// Room for one record as text: ten fields, tabs and a line feed.
inline constexpr std::size_t kTrackLineMax = 256;

// One record as a line of text, its fields separated by tabs: dateCode timeSeconds readout
// channel1 channel2 channel3 longitude latitude angle2 angle1, the integers in decimal and
// the others exactly as printf's "%.17g" writes them (so they read back to the same
// double). Writes at most kTrackLineMax characters into out and returns the length.
std::size_t FormatTrackLine(const GpsRecord& record, char* out);
