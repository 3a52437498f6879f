// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Packing a top-down BGRx frame into a bottom-up device-independent bitmap.
#include "media/PackedDib.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Reads a little-endian 32-bit value. The top byte is cast first so that shifting a byte of 128 or
// more by 24 does not overflow an int.
std::uint32_t Le32(const std::uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The size is the 40-byte header plus rows padded to a multiple of 4 bytes: 3 pixels × 3 bytes =
// 9, padded to 12. A zero width, a negative height, 16 bits, and 50000 × 50000 at 4 bytes each all
// give 0.
TEST(PackedDibTest, SizesIncludeHeaderAndRowPadding) {
    struct Row {
        std::int32_t width, height;
        int bits;
        std::size_t size;
    } rows[] = {{640, 480, 32, 40 + 640 * 480 * 4},
                {3, 2, 24, 40 + 12 * 2},
                {4, 1, 24, 40 + 12},
                {0, 10, 32, 0},
                {10, -1, 32, 0},
                {10, 10, 16, 0},
                {50000, 50000, 32, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(GetPackedDibSize(r.width, r.height, r.bits), r.size)
            << r.width << "x" << r.height << "/" << r.bits;
}

TEST(PackedDibTest, RowsGoBottomUpBehindTheHeader) {
    // 3x2 frame, stride 16 (padding the source too); pixel value = (row, column).
    const int width = 3, height = 2;
    const std::size_t stride = 16;
    // 0xEE fills the source padding past each 12-byte row; it must never reach the output.
    std::vector<std::uint8_t> src(stride * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &src[y * stride + x * 4];
            p[0] = static_cast<std::uint8_t>(10 * y + x); // B
            p[1] = 100;                                   // G
            p[2] = 200;                                   // R
            p[3] = 0x55;
        }
    for (int bits : {32, 24}) {
        const std::size_t size = GetPackedDibSize(width, height, bits);
        std::vector<std::uint8_t> out(size);
        ASSERT_TRUE(PackDib(width, height, bits, src.data(), stride, out.data(), out.size()));
        // Header fields in order: header size 40, width, a positive height (rows bottom-up), 1
        // plane, bit count, compression 0, and the image size without the header.
        EXPECT_EQ(Le32(&out[0]), 40u);
        EXPECT_EQ(Le32(&out[4]), 3u);
        EXPECT_EQ(Le32(&out[8]), 2u);
        EXPECT_EQ(out[12] | out[13] << 8, 1);
        EXPECT_EQ(out[14] | out[15] << 8, bits);
        EXPECT_EQ(Le32(&out[16]), 0u);
        EXPECT_EQ(Le32(&out[20]), size - 40);
        const std::size_t rowBytes = 12; // 3 pixels: 12 bytes at 32 bits, 9 padded to 12 at 24
        const int bpp = bits / 8;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Source row y lands in output row height − 1 − y, each output row rowBytes long.
                const std::uint8_t* p = &out[40 + (height - 1 - y) * rowBytes + x * bpp];
                EXPECT_EQ(p[0], 10 * y + x) << bits;
                EXPECT_EQ(p[1], 100);
                EXPECT_EQ(p[2], 200);
            }
        if (bits == 24) {
            // Byte 9 is the first padding byte of the first 24-bit row.
            EXPECT_EQ(out[40 + 9], 0) << "row padding is zero";
        }
    }
}

TEST(PackedDibTest, RefusesShortBuffersAndBadInput) {
    std::vector<std::uint8_t> src(16, 1);
    std::vector<std::uint8_t> out(GetPackedDibSize(2, 2, 32), 0xAB);
    // One byte short of the size is refused before anything is written.
    EXPECT_FALSE(PackDib(2, 2, 32, src.data(), 8, out.data(), out.size() - 1));
    EXPECT_EQ(out[0], 0xAB) << "left untouched";
    // A stride of 4 is less than the 8 bytes of a 2-pixel row, and a null source is refused as
    // well.
    EXPECT_FALSE(PackDib(2, 2, 32, src.data(), 4, out.data(), out.size())) << "stride shorter than a row";
    EXPECT_FALSE(PackDib(2, 2, 32, nullptr, 8, out.data(), out.size()));
    EXPECT_TRUE(PackDib(2, 2, 32, src.data(), 8, out.data(), out.size()));
}

} // namespace
