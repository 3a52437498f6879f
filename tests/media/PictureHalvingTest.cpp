// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/PictureHalving.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <sanitizer/asan_interface.h>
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

// The mean of the samples an output sample covers, found by walking them rather than by the
// function's own formula: one, two or four of them, rounded half up.
std::uint8_t CoveredMean(const std::vector<std::uint8_t>& plane, int stride, int width, int height, int x,
                         int y) {
    int sum = 0, count = 0;
    for (int row = 2 * y; row < std::min(2 * y + 2, height); ++row)
        for (int column = 2 * x; column < std::min(2 * x + 2, width); ++column, ++count)
            sum += plane[std::size_t(row) * stride + column];
    return std::uint8_t((sum + count / 2) / count);
}

// A stride past the width, on an 8-byte boundary so that AddressSanitizer can mark exactly
// the bytes between one row's end and the next row's start.
int PaddedStride(int width) {
    return (width + 15) / 8 * 8;
}

// Bytes a row does not own: under AddressSanitizer any read or write of them stops the test.
// A plane ends with its last row's last sample or its padding, where the heap's red zone starts.
void PoisonPadding(std::vector<std::uint8_t>& plane, int stride, int width, int rows) {
    for (int y = 0; y < rows; ++y) {
        const std::size_t end = std::size_t(y) * stride + width;
        ASAN_POISON_MEMORY_REGION(plane.data() + end,
                                  std::min(std::size_t(stride - width), plane.size() - end));
    }
}

void UnpoisonPlane(std::vector<std::uint8_t>& plane) {
    ASAN_UNPOISON_MEMORY_REGION(plane.data(), plane.size());
}

// Against the covering mean on random planes: every width up to a few vector steps (the
// vector loop alone, its tail alone, both, an odd column after either), picture widths, and
// odd and even heights. The output rows end in guard bytes that must stay as they were.
TEST(PictureHalvingTest, MatchesTheCoveredMeanOnRandomPlanes) {
    std::vector<int> widths;
    for (int width = 1; width <= 70; ++width)
        widths.push_back(width);
    widths.insert(widths.end(), {1919, 1920, 3840});
    constexpr std::uint8_t kGuard = 0xA5;
    std::mt19937 random(20260101);
    // Values past either end are clamped, so black and white come often: the largest sums
    // must not saturate.
    std::uniform_int_distribution<int> value(-64, 319);
    for (const int width : widths)
        for (int height = 1; height <= 5; ++height) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            const int fromStride = PaddedStride(width);
            std::vector<std::uint8_t> from(std::size_t(height - 1) * fromStride + width, kGuard);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    from[std::size_t(y) * fromStride + x] = std::uint8_t(std::clamp(value(random), 0, 255));
            const int toWidth = HalvedLength(width), toHeight = HalvedLength(height);
            const int toStride = PaddedStride(toWidth);
            std::vector<std::uint8_t> to(std::size_t(toStride) * toHeight, kGuard);
            PoisonPadding(from, fromStride, width, height);
            PoisonPadding(to, toStride, toWidth, toHeight);
            HalvePlane(from.data(), fromStride, width, height, to.data(), toStride);
            UnpoisonPlane(from);
            UnpoisonPlane(to);
            for (int y = 0; y < toHeight; ++y) {
                for (int x = 0; x < toWidth; ++x)
                    ASSERT_EQ(to[std::size_t(y) * toStride + x],
                              CoveredMean(from, fromStride, width, height, x, y))
                        << "at " << x << "," << y;
                for (int x = toWidth; x < toStride; ++x)
                    ASSERT_EQ(to[std::size_t(y) * toStride + x], kGuard)
                        << "written past the row at " << x << "," << y;
            }
        }
}

} // namespace
