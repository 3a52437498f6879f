// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// A snapshot file: a Windows bitmap file that every image viewer opens, made of a 14-byte
// file header and the captured packed bitmap (40-byte BITMAPINFOHEADER, colour table,
// pixel rows) byte for byte.
inline constexpr std::size_t kBitmapFileHeaderSize = 14;
using BitmapFileHeader = std::array<std::uint8_t, kBitmapFileHeaderSize>;

// The file header for a packed bitmap of dibSize bytes: "BM", the file size, and the offset
// of the pixel rows past both headers and the colour table. False when the buffer cannot
// hold its info header or the file would be too large for the header's 32-bit size.
bool BuildBitmapFileHeader(const std::uint8_t* dib, std::size_t dibSize, BitmapFileHeader& header);

// Writes the bitmap file for the packed bitmap to path. The file there is replaced only
// once every byte is written: a full disk or a removed drive leaves no partial file behind
// and an old file as it was. Returns 0, or the errno value of the failure (EINVAL for a
// buffer that is no bitmap, EISDIR for a folder of that name).
int WriteBitmapFile(const std::string& path, const std::uint8_t* dib, std::size_t dibSize);
