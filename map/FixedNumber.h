// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// Room for any double written as "%f" (the longest, -DBL_MAX, takes 317 characters).
inline constexpr std::size_t kFixedNumberMax = 330;

// Writes value exactly as printf's "%f" does (six decimals, rounded half to even on the
// exact binary value, "-" kept on negative zero) into out, and returns the length.
// A page of 86,400 fixes holds 172,800 numbers: printf costs more than all the rest.
std::size_t FormatFixed6(double value, char* out);

// The same as a string, for the few numbers written outside a hot loop.
std::string FormatFixed6(double value);
