// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a camera's movie cut short (media data, no index) from everything else, by the
// top-level boxes alone: the file is made box by box for each case.
#include "mp4/CutShortMovie.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Writes the size as four big-endian bytes, then the four-character type, then bodyBytes zeros.
// The size need not match the body: Box("mdat", 5000000, 1000) claims 5,000,000 bytes with only
// 1,008 present. type must point at four characters.
std::string Box(const char* type, std::uint32_t size, std::size_t bodyBytes) {
    std::string box;
    for (int shift = 24; shift >= 0; shift -= 8)
        box += static_cast<char>((size >> shift) & 0xFF);
    box += std::string(type, 4);
    box += std::string(bodyBytes, '\0');
    return box;
}
// A box whose header says exactly how long it is.
std::string Whole(const char* type, std::size_t bodyBytes) {
    // The 8 covers the four size bytes and the four type bytes.
    return Box(type, static_cast<std::uint32_t>(8 + bodyBytes), bodyBytes);
}
// A size field of 1 followed by a 64-bit big-endian size makes the 16-byte header of a large box.
// claimed need not match the bytes that follow, so LargeMdat(8, 64) claims less than its own
// header.
std::string LargeMdat(std::uint64_t claimed, std::size_t bodyBytes) {
    std::string box = Box("mdat", 1, 0);
    for (int shift = 56; shift >= 0; shift -= 8)
        box += static_cast<char>((claimed >> shift) & 0xFF);
    return box + std::string(bodyBytes, '\0');
}

TEST(MovieIndexTest, OnlyAMovieWithDataAndNoIndexIsCutShort) {
    const struct {
        const char* what;
        std::string bytes;
        bool cutShort;
    } cases[] = {
        {"data claiming the whole clip, cut", Whole("ftyp", 12) + Box("mdat", 5000000, 1000), true},
        {"data running to the end of the file", Whole("ftyp", 12) + Box("mdat", 0, 1000), true},
        {"64-bit data size beyond the end", Whole("ftyp", 12) + LargeMdat(1ull << 40, 1000), true},
        {"free space, then data, no index", Whole("ftyp", 12) + Whole("free", 8) + Whole("mdat", 64), true},
        {"index at the end", Whole("ftyp", 12) + Whole("mdat", 64) + Whole("moov", 32), false},
        {"index first", Whole("ftyp", 12) + Whole("moov", 32) + Whole("mdat", 64), false},
        {"no data at all", Whole("ftyp", 12) + Whole("free", 8), false},
        {"not a QuickTime file", Whole("RIFF", 12) + Whole("mdat", 64), false},
        {"a box shorter than its header", Whole("ftyp", 12) + Box("mdat", 3, 64), false},
        {"64-bit size shorter than its header", Whole("ftyp", 12) + LargeMdat(8, 64), false},
        {"empty", "", false},
        {"text", "not a movie at all\n", false},
    };
    // One file is rewritten for every case and then removed, so the last two checks see a missing
    // path and a folder.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "rovana-movie-index-test.MOV";
    for (const auto& c : cases) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is checked.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(IsCutShortMovieFile(path.string()), c.cutShort) << c.what;
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(IsCutShortMovieFile(path.string())) << "missing";
    EXPECT_FALSE(IsCutShortMovieFile(std::filesystem::temp_directory_path().string())) << "a folder";
}

} // namespace
