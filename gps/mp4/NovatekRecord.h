// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"

#include <optional>
#include <string_view>

// One Novatek GPS record, read from its 8-byte mark "freeGPS " on. Right after the
// mark, a u32 record length L says which layout follows:
// - 0x4C (long): from mark+44 six u32 (hour, minute, second, year since 2000, month,
//   day), at mark+68 the status 'A' or 'V' and the hemispheres 'N'/'S' and 'E'/'W', then
//   f32 latitude DDMM.MMMM, f32 longitude DDDMM.MMMM, f32 speed in knots, f32 course;
// - 0x2C (short): the same fields 32 bytes earlier, from mark+12;
// - 0xE8 (Vantrue): the binary fields zeroed and the fix as an RMC sentence at mark+100.
// The clock is the receiver's, UTC.

inline constexpr std::size_t kNovatekLongLength = 0x4C;
inline constexpr std::size_t kNovatekShortLength = 0x2C;
inline constexpr std::size_t kVantrueLength = 0xE8;

// Bytes from the mark on that hold any of the layouts whole.
inline constexpr std::size_t kNovatekRecordBytes = 12 + kVantrueLength;

// The binary fields of the long and short layouts (and of the classic freeGPS block, 48
// bytes in): six u32, three letters and a pad, four f32.
inline constexpr std::size_t kNovatekFieldBytes = 6 * 4 + 4 + 4 * 4;

// The fix those fields hold, read from their first byte: nullopt for fields no receiver
// writes; a fix with NaN latitude for a void ('V') one.
std::optional<GpsFix> ParseNovatekFields(const char* fields);

// What the record holds: nullopt for bytes that are no record of a known layout; a fix
// with NaN latitude for a void ('V') record.
std::optional<GpsFix> ParseNovatekRecord(std::string_view fromMark);
