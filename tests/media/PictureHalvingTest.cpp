// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/PictureHalving.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Case {
    const char* what;
    int width, height;
    std::vector<std::uint8_t> plane; // rows of width samples
    std::vector<std::uint8_t> halved;
};

TEST(PictureHalvingTest, EachSampleIsTheRoundedMeanOfWhatItCovers) {
    const Case cases[] = {
        {"two by two, rounded to nearest", 4, 2, {1, 2, 1, 1, 2, 2, 1, 2}, {2, 1}},
        {"the brightest and darkest", 2, 2, {255, 255, 0, 255}, {191}},
        {"odd width: the last column alone", 3, 2, {10, 20, 30, 10, 20, 41}, {15, 36}},
        {"odd height: the last row alone", 2, 3, {10, 20, 10, 20, 7, 8}, {15, 8}},
        {"one sample", 1, 1, {77}, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int width = HalvedLength(c.width), height = HalvedLength(c.height);
        std::vector<std::uint8_t> out(std::size_t(width) * height, 0xEE);
        HalvePlane(c.plane.data(), c.width, c.width, c.height, out.data(), width);
        EXPECT_EQ(out, c.halved);
    }
}

// A plane as wide as a picture's row, with padding past each row on both sides: the
// vector code's whole width, its tail, and nothing read or written past a row.
TEST(PictureHalvingTest, HalvesAWidePlaneWithinItsRows) {
    constexpr int kWidth = 201, kHeight = 7, kFromStride = 256, kToStride = 128;
    std::vector<std::uint8_t> from(std::size_t(kFromStride) * kHeight, 255); // 255: padding
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            from[std::size_t(y) * kFromStride + x] = std::uint8_t((x + y) / 2);
    std::vector<std::uint8_t> to(std::size_t(kToStride) * HalvedLength(kHeight), 0xEE);
    HalvePlane(from.data(), kFromStride, kWidth, kHeight, to.data(), kToStride);
    for (int y = 0; y < HalvedLength(kHeight); ++y)
        for (int x = 0; x < kToStride; ++x) {
            const std::uint8_t got = to[std::size_t(y) * kToStride + x];
            if (x >= HalvedLength(kWidth)) {
                ASSERT_EQ(got, 0xEE) << "written past the row at " << x << "," << y;
                continue;
            }
            // The samples covered, (x + y) / 2 rounded down, average out to x + y.
            const int left = 2 * x, top = 2 * y;
            const int right = left + 1 < kWidth ? left + 1 : left, bottom = top + 1 < kHeight ? top + 1 : top;
            const int sum = (left + top) / 2 + (right + top) / 2 + (left + bottom) / 2 + (right + bottom) / 2;
            ASSERT_EQ(got, (sum + 2) / 4) << "at " << x << "," << y;
        }
}

} // namespace
