// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"

#include <string_view>
#include <vector>

// NMEA 0183 text as receivers and cameras log it: RMC sentences (time, status, position,
// speed in knots, course, date) and GGA sentences (time, position, fix quality, altitude),
// from any talker (GP, GN, GL, ...). A sentence whose checksum does not match is skipped.
// The sentences of one second of time make one fix: the RMC's position when it is valid,
// else the GGA's when it has a fix; a GGA adds its altitude. Times count on across
// midnight. Fixes are dated from the last RMC's date; a log without RMC has none.
//
// Lines may begin with a bracketed prefix, as in the cameras' .gps files
// ("[12345678]$GPRMC,..."): it is passed over.
std::vector<GpsFix> ParseNmea(std::string_view text);

// The checksum of a sentence ("$...*hh", without its line end) is right, or it has none.
bool NmeaChecksumMatches(std::string_view sentence);
