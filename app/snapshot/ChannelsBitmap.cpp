// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshot/ChannelsBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kInfoHeaderSize = 40;

// Assembled as unsigned and then cast to signed, so a negative height, which marks a top-down
// bitmap, reads as negative.
std::int32_t ReadLe32(const std::uint8_t* at) {
    return static_cast<std::int32_t>(std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 |
                                     std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24);
}

void PutLe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One captured frame, read in place.
struct Frame {
    const std::uint8_t* pixels = nullptr;
    // stride is one row's length in bytes, rounded up to a multiple of 4 as bitmap rows are.
    std::int64_t width = 0, height = 0, stride = 0;
    int bytesPerPixel = 0;
    bool topDown = false;

    // The pixel at column x of row y counted from the top, as B, G, R.
    const std::uint8_t* At(std::int64_t x, std::int64_t y) const {
        // A bottom-up bitmap stores the top row last. With a height of 100, y = 0 reads stored row
        // 99.
        const std::int64_t row = topDown ? y : height - 1 - y;
        return pixels + row * stride + x * bytesPerPixel;
    }
};

bool ReadFrame(const std::vector<std::uint8_t>& dib, Frame& frame) {
    // The header size at offset 0 must be at least 40. A larger header is accepted, and the pixels
    // are taken to start right after it.
    if (dib.size() < kInfoHeaderSize || ReadLe32(dib.data()) < std::int32_t(kInfoHeaderSize))
        return false;
    const std::int64_t width = ReadLe32(dib.data() + 4);
    const std::int64_t height = ReadLe32(dib.data() + 8);
    const int bits = dib[14] | dib[15] << 8;
    const std::int32_t compression = ReadLe32(dib.data() + 16);
    // INT32_MIN is refused because std::abs of it would overflow. Only uncompressed 24- or 32-bit
    // frames pass this check.
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min() ||
        (bits != 24 && bits != 32) || compression != 0)
        return false;
    frame.width = width;
    frame.height = std::abs(height);
    frame.topDown = height < 0;
    frame.bytesPerPixel = bits / 8;
    // For example, a width of 3 at 3 bytes per pixel is 9 bytes, which rounds up to 12.
    frame.stride = (width * frame.bytesPerPixel + 3) / 4 * 4;
    const std::size_t headerSize = std::size_t(ReadLe32(dib.data()));
    // Every row must fit after the header. The product is taken in 64 bits so a huge stride or
    // height cannot wrap.
    if (headerSize > dib.size() ||
        std::uint64_t(frame.stride) * std::uint64_t(frame.height) > dib.size() - headerSize)
        return false;
    frame.pixels = dib.data() + headerSize;
    return true;
}

} // namespace

std::vector<std::uint8_t> PackChannelsSideBySide(const std::vector<std::vector<std::uint8_t>>& frames) {
    std::vector<Frame> read;
    for (const std::vector<std::uint8_t>& dib : frames)
        if (Frame frame; ReadFrame(dib, frame))
            read.push_back(frame);
    if (read.empty())
        return {};
    std::int64_t height = 0;
    for (const Frame& frame : read)
        height = std::max(height, frame.height);
    // Each picture's width at the common height, its shape kept.
    std::vector<std::int64_t> widths;
    std::int64_t width = 0;
    for (const Frame& frame : read) {
        // Adding half the height rounds to the nearest whole pixel, and the minimum of 1 keeps any
        // column from vanishing. For 640x480 beside 1280x720, the common height is 720 and the
        // first width is (640*720 + 240) / 480 = 960.
        widths.push_back(std::max<std::int64_t>(1, (frame.width * height + frame.height / 2) / frame.height));
        width += widths.back();
    }
    const std::int64_t stride = (width * 3 + 3) / 4 * 4;
    const std::int64_t total = std::int64_t(kInfoHeaderSize) + stride * height;
    // Width and size must fit the header's signed 32-bit fields.
    if (width > std::numeric_limits<std::int32_t>::max() || total > std::numeric_limits<std::int32_t>::max())
        return {};
    // The buffer is zero-filled, so compression, resolution and colour counts stay 0, and so do
    // the row padding bytes.
    std::vector<std::uint8_t> out(std::size_t(total), 0);
    PutLe32(out.data(), kInfoHeaderSize);
    PutLe32(out.data() + 4, std::uint32_t(width));
    PutLe32(out.data() + 8, std::uint32_t(height)); // bottom-up
    out[12] = 1;                                    // planes
    out[14] = 24;                                   // bits per pixel
    PutLe32(out.data() + 20, std::uint32_t(stride * height));
    std::int64_t left = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const Frame& frame = read[i];
        for (std::int64_t y = 0; y < height; ++y) {
            // Each output pixel takes the source pixel under its centre.
            const std::int64_t sy = std::min(frame.height - 1, (2 * y + 1) * frame.height / (2 * height));
            // The output is bottom-up, so the top row y goes to stored row height - 1 - y,
            // starting left pixels in.
            std::uint8_t* row = out.data() + kInfoHeaderSize + (height - 1 - y) * stride + left * 3;
            for (std::int64_t x = 0; x < widths[i]; ++x) {
                const std::int64_t sx =
                    std::min(frame.width - 1, (2 * x + 1) * frame.width / (2 * widths[i]));
                // Only B, G and R are copied; the fourth byte of a 32-bit source is dropped.
                std::memcpy(row + x * 3, frame.At(sx, sy), 3);
            }
        }
        // The next picture starts just right of this one.
        left += widths[i];
    }
    return out;
}
