// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/AngleReading.h"

#include <gtest/gtest.h>

namespace {

// In this table the flag is 1 for readings 6 to 32767 and 0 otherwise, and the angle stops at 60
// on both sides: counting up it reaches 60 at 226, and counting down from 65535 it reaches 60 at
// 65535 - 221.
TEST(AngleFromReading, StepsAndSign) {
    struct Case {
        double reading;
        double angle;
        int negative;
    };
    const Case cases[] = {
        {0, 0, 0},
        {5, 0, 0},
        {6, 1, 1},
        {11, 1, 1},
        {12, 2, 1},
        {226, 60, 1},
        {225, 59, 1},
        {255, 60, 1},
        {256, 60, 1},
        {32767, 60, 1},
        {65535, 0, 0},
        {65533, 1, 0},
        {65535 - 221, 60, 0},
        {65535 - 220, 59, 0},
        {65535 - 256, 60, 0},
        {32768, 60, 0},
    };
    for (const Case& c : cases) {
        // Starting at 7, a value no case expects, shows that each call writes the flag.
        int flag = 7;
        EXPECT_EQ(AngleFromReading(c.reading, flag), c.angle) << c.reading;
        EXPECT_EQ(flag, c.negative) << c.reading;
    }
}

} // namespace
