// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/FixedNumber.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace {

// The reference text is printf's %f: six decimals, rounded by the C library.
std::string Printf(double value) {
    char text[kFixedNumberMax];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// FormatFixed6 returns the number of characters it wrote, so the string is built from that length
// rather than from a terminator.
std::string Mine(double value) {
    char text[kFixedNumberMax];
    return std::string(text, FormatFixed6(value, text));
}

TEST(FormatFixed6, MatchesPrintfOnAwkwardValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {
        0.0,
        -0.0,
        22.533333,
        114.05,
        -114.05,
        0.5,
        1.0 / 128,
        3.0 / 128,
        -1.0 / 128,
        0.0000005,
        0.0000015,
        0.0000025,
        1e-7,
        -1e-7,
        4.9e-324,
        DBL_MIN,
        999999.9999995,
        999999.9999994999,
        0.9999995,
        1e12 - 0.5,
        1e12,
        -1e12,
        123456789012.345678,
        1e15,
        1e300,
        -DBL_MAX,
        DBL_MAX,
        inf,
        -inf,
        std::nan(""),
        -std::nan(""),
        180.0,
        -90.0,
        9007199254740993.0,
        0.1,
        0.7,
        2.675,
        1.0000005,
        4503599627370495.5,
    };
    // EXPECT is used rather than ASSERT, so every mismatching value is reported in one run.
    for (double v : values)
        EXPECT_EQ(Mine(v), Printf(v)) << v;
}

TEST(FormatFixed6, MatchesPrintfOnRandomValues) {
    // The fixed seed makes every run test the same 300000 values.
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> coordinate(-180.0, 180.0);
    for (int i = 0; i < 300000; ++i) {
        double v;
        // The four kinds take turns, 75000 values each.
        switch (i % 4) {
        case 0:
            v = coordinate(random);
            break;
        case 1: { // any bit pattern: every exponent, denormals, inf and nan
            const uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            break;
        }
        case 2:
            // An integer in [-1e9, 1e9) divided by 128 is exact in binary and has up to seven
            // decimals, so odd multiples of 1/128 are exact ties at the sixth decimal.
            v = double(int64_t(random() % 2000000000) - 1000000000) / 128.0;
            break; // exact ties
        default:
            // A 53-bit mantissa scaled by 2^-100 to 2^-21 gives values from far below 0.0000005 up
            // to about 2^32.
            v = std::ldexp(double(random() >> 11), int(random() % 80) - 100);
            break;
        }
        // ASSERT stops at the first mismatch, and the hexfloat message shows the exact bits of the
        // value.
        ASSERT_EQ(Mine(v), Printf(v)) << std::hexfloat << v;
    }
}

} // namespace
