// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AsciiCase.h"

#include <cctype>

bool SameLettersAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Bytes pass through unsigned char because std::tolower accepts only unsigned char values; a
    // byte above 127 may be negative as plain char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
