// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"

#include <optional>
#include <string_view>

// Vantrue's record in Novatek's container (record length 0xE8): the binary fields are
// zeros, and the fix is an RMC sentence ("$GNRMC,...*hh") 100 bytes after the mark
// "freeGPS ", ended by a NUL or the record's end.
inline constexpr std::size_t kVantrueSentenceAt = 100;

// The fix of the sentence; nullopt when there is no RMC sentence or its checksum is wrong;
// a fix with NaN latitude when the receiver had none ('V').
std::optional<GpsFix> ParseVantrueRecord(std::string_view fromMark);
