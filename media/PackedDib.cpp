// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/PackedDib.h"

#include <cstring>
#include <limits>

namespace {

// Rows are padded to a multiple of four bytes. Width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
// bytes: 9 of pixels and 3 of padding. At 32 bits no padding is ever needed.
std::size_t DibRowBytes(std::int32_t width, int bitCount) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

void PutLe16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

// For example, 2x2 at 24 bits has rows of (48 + 31) / 32 * 4 = 8 bytes, so the image is 16 bytes
// and the total 56.
std::size_t GetPackedDibSize(std::int32_t width, std::int32_t height, int bitCount) {
    if (width <= 0 || height <= 0 || (bitCount != 24 && bitCount != 32))
        return 0;
    const std::size_t image = DibRowBytes(width, bitCount) * static_cast<std::size_t>(height);
    // Callers hold sizes in 32 bits.
    if (image > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - kBitmapInfoHeaderSize)
        return 0;
    return kBitmapInfoHeaderSize + image;
}

bool PackDib(std::int32_t width, std::int32_t height, int bitCount, const std::uint8_t* rows,
             std::size_t stride, std::uint8_t* out, std::size_t outSize) {
    const std::size_t total = GetPackedDibSize(width, height, bitCount);
    // These checks run before anything is written, so out is untouched on failure. The stride must
    // cover the width * 4 bytes that are read from each source row.
    if (total == 0 || outSize < total || !rows || !out || stride < static_cast<std::size_t>(width) * 4)
        return false;
    const std::size_t rowBytes = DibRowBytes(width, bitCount);
    // This zeroes the row padding and the header fields not set below (resolution and colour
    // counts).
    std::memset(out, 0, total);
    PutLe32(out + 0, kBitmapInfoHeaderSize);              // biSize
    PutLe32(out + 4, static_cast<std::uint32_t>(width));  // biWidth
    PutLe32(out + 8, static_cast<std::uint32_t>(height)); // biHeight > 0: bottom-up rows
    PutLe16(out + 12, 1);                                 // biPlanes
    PutLe16(out + 14, static_cast<std::uint16_t>(bitCount));
    PutLe32(out + 16, 0); // BI_RGB
    // biSizeImage is the pixel bytes alone, the padding included.
    PutLe32(out + 20, static_cast<std::uint32_t>(total - kBitmapInfoHeaderSize));
    std::uint8_t* pixels = out + kBitmapInfoHeaderSize;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* src = rows + static_cast<std::size_t>(y) * stride;
        // Source row y lands at height - 1 - y, so the top source row is stored last, as a
        // bottom-up bitmap needs.
        std::uint8_t* dst = pixels + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        if (bitCount == 32) {
            std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
        } else {
            for (std::int32_t x = 0; x < width; ++x) {
                // Blue, green and red are copied in place, and the fourth source byte is dropped.
                dst[3 * x + 0] = src[4 * x + 0];
                dst[3 * x + 1] = src[4 * x + 1];
                dst[3 * x + 2] = src[4 * x + 2];
            }
        }
    }
    return true;
}
