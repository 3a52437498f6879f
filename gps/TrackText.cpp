// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/TrackText.h"

#include <charconv>

namespace {

char* Put(char* p, int32_t value) {
    return std::to_chars(p, p + 11, value).ptr;
}

// The same characters as "%.17g": the standard defines this form of to_chars by printf.
char* Put(char* p, double value) {
    return std::to_chars(p, p + 32, value, std::chars_format::general, 17).ptr;
}

} // namespace

std::size_t FormatTrackLine(const GpsRecord& r, char* out) {
    char* p = out;
    for (int32_t value : {r.dateCode, r.timeSeconds, r.readout, r.channel1, r.channel2, r.channel3}) {
        p = Put(p, value);
        *p++ = '\t';
    }
    for (double value : {r.longitude, r.latitude, r.angle2}) {
        p = Put(p, value);
        *p++ = '\t';
    }
    p = Put(p, r.angle1);
    *p++ = '\n';
    return std::size_t(p - out);
}
