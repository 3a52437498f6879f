// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's side of the one verdict on a movie cut short: when a movie fails to open,
// the engine asks the file's top-level boxes whether it is a camera's movie cut short, and
// the window then offers its repair. The table is the one repair's tests read.
#include "mp4/CutShortMovie.h"
#include "tests/mp4/CutShortCases.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

TEST(CutShortVerdictTest, OnlyAMovieWithDataAndNoIndexIsCutShort) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "rovana-cut-short-verdict.MOV";
    for (const CutShortCase& c : CutShortCases()) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(IsCutShortMovieFile(path.string()), c.shape == MovieShape::kCutShort) << c.what;
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(IsCutShortMovieFile(path.string())) << "missing";
    EXPECT_FALSE(IsCutShortMovieFile(std::filesystem::temp_directory_path().string())) << "a folder";
    // A FIFO named like a movie, with no writer: asked without waiting for one.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(IsCutShortMovieFile(path.string())) << "a FIFO";
    std::filesystem::remove(path);
}

} // namespace
