// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// Room for any number DecimalText writes.
inline constexpr std::size_t kDecimalTextMax = 400;

// Writes value with the given number of decimals (0 to 9) exactly as printf's "%.Nf" does
// (rounded half to even on the exact binary value) into out; returns the length. An export
// of a day's fixes writes half a million numbers, and printf would cost more than the rest.
std::size_t WriteDecimal(double value, int decimals, char* out);

// "YYYY-MM-DDThh:mm:ssZ" of seconds since 1970 into out (20 characters); returns the length.
std::size_t WriteIsoUtc(std::int64_t unixSeconds, char* out);
