// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Reads a decimal number at the start of text exactly as the C library's atof would
// (leading white space, sign, digits, fraction, exponent, hexadecimal, inf and nan),
// but never past the end of text and never with the locale's decimal point: "0" when
// nothing can be read. The result is bit for bit what strtod gives in the "C" locale.
double ParseLogNumber(std::string_view text);

// White space as the C library's scans skip it in the "C" locale.
inline bool IsLogSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
