// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <string>
#include <string_view>
#include <vector>

// Thinkware cameras keep their GPS in a subtitle track ('sbtl' handler, 'tx3g' sample
// description). Each sample is a u16 big-endian length and that much text, in segments
// separated by ';'. Some segments are NMEA RMC sentences written without their '$'
// ("GPRMC,...*54"); the others are the camera's own readings.

// The RMC segments of one sample as NMEA lines ("$GPRMC,...*hh\n"); only segments that
// carry a checksum are taken.
std::string ThinkwareSampleNmea(std::string_view sample);

// The fixes of the movie's first 'sbtl' track of 'tx3g' text, read as NMEA (checksums
// checked).
std::vector<GpsFix> ReadThinkware(const CByteSource& bytes, const Mp4Box& moov);
