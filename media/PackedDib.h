// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// A packed device-independent bitmap: a 40-byte BITMAPINFOHEADER followed by the pixel rows
// bottom-up, each row padded to four bytes. Frames are packed as 32-bit BGRx or 24-bit BGR,
// which need no colour table.
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;

// Bytes of the whole bitmap; 0 when the size or bit count cannot be packed.
std::size_t GetPackedDibSize(std::int32_t width, std::int32_t height, int bitCount);

// Packs top-down source rows of 4 bytes per pixel (B, G, R, x) with the given stride into
// out. bitCount 32 keeps the layout, 24 drops the fourth byte. Returns false, leaving out
// untouched, when outSize is smaller than GetPackedDibSize.
bool PackDib(std::int32_t width, std::int32_t height, int bitCount, const std::uint8_t* rows,
             std::size_t stride, std::uint8_t* out, std::size_t outSize);
