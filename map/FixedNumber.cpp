// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/FixedNumber.h"

#include "gps/export/DecimalText.h"

static_assert(kFixedNumberMax >= 320, "room for printf's \"%f\" of the largest double");

// The page writer and the export write numbers the same way, exactly as printf does.
std::size_t FormatFixed6(double value, char* out) {
    return WriteDecimal(value, 6, out);
}

std::string FormatFixed6(double value) {
    char text[kFixedNumberMax];
    return std::string(text, FormatFixed6(value, text));
}
