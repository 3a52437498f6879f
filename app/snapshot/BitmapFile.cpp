// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshot/BitmapFile.h"

#include "base/FileReplacement.h"

#include <cerrno>
#include <limits>
#include <string_view>

namespace {

// The 40-byte BITMAPINFOHEADER size. A buffer shorter than this is rejected, so the reads at
// offsets 14 and 32 below stay inside it.
constexpr std::size_t kInfoHeaderSize = 40;

// Reads from the highest byte down, shifting each one in below the others. For example, the two
// bytes 0x18 0x00 give 0x0018, which is 24.
std::uint32_t GetLe(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// Writes the lowest byte first, which is the little-endian order the bitmap file header uses.
void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

bool BuildBitmapFileHeader(const std::uint8_t* dib, std::size_t dibSize, BitmapFileHeader& header) {
    // The size check keeps dibSize + 14 within 32 bits, so the size written at offset 2 cannot
    // wrap.
    if (!dib || dibSize < kInfoHeaderSize ||
        dibSize > std::numeric_limits<std::uint32_t>::max() - kBitmapFileHeaderSize)
        return false;
    const std::uint32_t bitCount = GetLe(dib + 14, 2);
    std::uint32_t offset = kBitmapFileHeaderSize + kInfoHeaderSize;
    if (bitCount <= 8) {
        // A palette bitmap carries its colour table before the rows: 2^bits entries of four
        // bytes, or fewer when the header says how many are used.
        const std::uint32_t used = GetLe(dib + 32, 4);
        // A count of 0, or one at or above 2^bits, means the full table. For an 8-bit bitmap with
        // 0 used, the offset is 14 + 40 + 1024 = 1078; with 16 used, it is 14 + 40 + 64 = 118.
        const std::uint32_t entries = used != 0 && used < (1u << bitCount) ? used : 1u << bitCount;
        offset += 4 * entries;
    }
    // The zero fill leaves the two reserved fields at offsets 6 to 9 as zero.
    header.fill(0);
    header[0] = 'B';
    header[1] = 'M';
    PutLe(header.data() + 2, static_cast<std::uint32_t>(dibSize + kBitmapFileHeaderSize), 4);
    PutLe(header.data() + 10, offset, 4);
    return true;
}

int WriteBitmapFile(const std::string& path, const std::uint8_t* dib, std::size_t dibSize) {
    BitmapFileHeader header;
    if (!BuildBitmapFileHeader(dib, dibSize, header))
        return EINVAL;
    CFileReplacement file(path);
    // Falls back to EIO when no errno value was recorded, so a failure never returns 0. The same
    // applies after Commit.
    if (!file.IsOpen())
        return file.Error() != 0 ? file.Error() : EIO;
    // The results of Write are not checked here; only Commit decides whether the file counts as
    // written.
    file.Write(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
    file.Write(std::string_view(reinterpret_cast<const char*>(dib), dibSize));
    if (!file.Commit())
        return file.Error() != 0 ? file.Error() : EIO;
    return 0;
}
