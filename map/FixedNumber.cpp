// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/FixedNumber.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint64_t kMillion = 1000000;

// Above this the integer part no longer fits the fast path; printf handles the rest.
constexpr double kFastLimit = 1e12;

// "00" to "99": two digits per division halve the work of writing a number.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[std::size_t(2 * i)] = char('0' + i / 10);
        pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

void WritePair(char* out, uint64_t twoDigits) {
    std::memcpy(out, &kDigitPairs[std::size_t(2 * twoDigits)], 2);
}

char* WriteDigits(uint64_t value, char* out) {
    char digits[20];
    char* start = digits + sizeof digits;
    while (value >= 100) {
        start -= 2;
        WritePair(start, value % 100);
        value /= 100;
    }
    if (value >= 10) {
        start -= 2;
        WritePair(start, value);
    } else {
        *--start = char('0' + value);
    }
    const std::size_t length = std::size_t(digits + sizeof digits - start);
    std::memcpy(out, start, length);
    return out + length;
}

} // namespace

std::size_t FormatFixed6(double value, char* out) {
    if (!std::isfinite(value) || std::fabs(value) >= kFastLimit)
        return std::size_t(std::snprintf(out, kFixedNumberMax, "%f", value));

    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 63;
    const int biased = int((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t(1) << 52);
    const int exponent = biased == 0 ? -1074 : biased - 1075;

    // value * 10^6 = mantissa * 10^6 * 2^exponent, rounded to an integer half to even,
    // computed exactly: mantissa * 10^6 < 2^73 fits 128 bits.
    const unsigned __int128 scaled = (unsigned __int128)mantissa * kMillion;
    unsigned __int128 millionths = 0;
    if (exponent >= 0) {
        millionths = scaled << exponent; // below 2^40 * 10^6 by kFastLimit
    } else if (-exponent < 128) {
        const int shift = -exponent;
        millionths = scaled >> shift;
        const unsigned __int128 rest = scaled & ((((unsigned __int128)1) << shift) - 1);
        const unsigned __int128 half = ((unsigned __int128)1) << (shift - 1);
        if (rest > half || (rest == half && (millionths & 1)))
            ++millionths;
    }
    const uint64_t total = uint64_t(millionths);

    char* p = out;
    if (negative)
        *p++ = '-';
    p = WriteDigits(total / kMillion, p);
    *p++ = '.';
    const uint64_t decimals = total % kMillion;
    WritePair(p, decimals / 10000);
    WritePair(p + 2, decimals / 100 % 100);
    WritePair(p + 4, decimals % 100);
    return std::size_t(p + 6 - out);
}

std::string FormatFixed6(double value) {
    char text[kFixedNumberMax];
    return std::string(text, FormatFixed6(value, text));
}
