// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CByteSource;

// Novatek cameras that record MPEG transport streams (.TS) send their GPS on a PID that
// the program map does not declare, as PES packets of stream 0xBF (private stream 2, so
// the data follow the 6-byte header at once), about one a second, each spread over
// several transport packets. The data begin with the fields of the long freeGPS record
// from its hour on: six u32 (hour, minute, second, year since 2000, month, day), the
// status 'A' or 'V', 'N'/'S', 'E'/'W', a pad byte, then f32 latitude DDMM.MMMM, f32
// longitude DDDMM.MMMM, f32 speed in knots and f32 course; the clock is UTC.
inline constexpr std::uint16_t kNovatekGpsPid = 0x300;
inline constexpr std::uint8_t kNovatekGpsStreamId = 0xBF;

// What one PES packet (from its start code on) holds: nullopt for anything but a GPS
// record; a fix with NaN latitude for a void ('V') record.
std::optional<GpsFix> ParseNovatekTsPes(std::string_view pes);

// The fixes of a transport stream's GPS PID in file order, read in one pass over the
// file a chunk at a time. Empty for a file that is no transport stream.
std::vector<GpsFix> ReadNovatekTsGps(const CByteSource& bytes);
