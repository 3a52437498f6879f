// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot file: its header over a table of frames, and what is left on disk when the
// file cannot be written.
#include "app/snapshot/BitmapFile.h"

#include "tests/app/snapshot/DibFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Reads four bytes at `at` as a little-endian value, shifting in the highest byte first. The bytes
// 36 00 00 00 give 54.
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

// The names are sorted so folder contents compare the same whatever order the directory lists them
// in.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BitmapFileTest, IsTheFileHeaderThenTheFrameByteForByte) {
    TempDir dir;
    for (const DibSpec& spec : DibTable()) {
        SCOPED_TRACE(spec.Name());
        const TestDib dib(spec);
        const std::string path = WriteTestBitmap(dir.path(), spec, dib);
        ASSERT_FALSE(path.empty());
        const std::string file = ReadFileBytes(path);
        // The file is the 14-byte file header followed by the packed frame, byte for byte.
        ASSERT_EQ(file.size(), 14 + dib.bytes.size());
        EXPECT_EQ(file.substr(0, 2), "BM");
        EXPECT_EQ(Le32(file, 2), file.size());
        EXPECT_EQ(Le32(file, 6), 0u) << "reserved";
        // The pixel offset is 14 + 40 header bytes plus 4 per palette entry. A full 8-bit table
        // gives 54 + 1024 = 1078.
        EXPECT_EQ(Le32(file, 10), 54u + 4u * std::uint32_t(dib.PaletteEntries()));
        EXPECT_EQ(file.substr(14), std::string(dib.bytes.begin(), dib.bytes.end()));
    }
}

TEST(BitmapFileTest, HeaderFiguresForTheCommonFrames) {
    struct Row {
        DibSpec spec;
        std::uint32_t fileSize;
        std::uint32_t offset;
    } rows[] = {
        {{640, 480, 32}, 14 + 40 + 640 * 480 * 4, 54},
        {{640, 480, 24}, 14 + 40 + 640 * 480 * 3, 54},
        {{640, 480, 8}, 14 + 40 + 256 * 4 + 640 * 480, 54 + 4 * 256},
    };
    for (const Row& row : rows) {
        const TestDib dib(row.spec);
        BitmapFileHeader header;
        ASSERT_TRUE(BuildBitmapFileHeader(dib.bytes.data(), dib.bytes.size(), header)) << row.spec.Name();
        const std::string bytes(header.begin(), header.end());
        EXPECT_EQ(Le32(bytes, 2), row.fileSize) << row.spec.Name();
        EXPECT_EQ(Le32(bytes, 10), row.offset) << row.spec.Name();
    }
}

TEST(BitmapFileTest, ABufferTooSmallForItsHeaderWritesNothing) {
    TempDir dir;
    const std::string path = (dir.path() / "short.bmp").string();
    // 39 bytes, starting with a biSize of 40, are shorter than the info header they claim. A null
    // buffer is refused too.
    const std::uint8_t bytes[39] = {40};
    EXPECT_EQ(WriteBitmapFile(path, bytes, sizeof bytes), EINVAL);
    EXPECT_EQ(WriteBitmapFile(path, nullptr, 1000), EINVAL);
    // Neither refused call may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(BitmapFileTest, ReplacesAnOldFileTheUserAgreedToReplace) {
    TempDir dir;
    const std::string path = dir.Write("snapshot000.bmp", "an older picture");
    const TestDib dib({17, 5, 32});
    ASSERT_EQ(WriteBitmapFile(path, dib.bytes.data(), dib.bytes.size()), 0);
    EXPECT_EQ(ReadFileBytes(path).size(), 14 + dib.bytes.size());
    // The old contents are replaced, and no second file remains in the folder.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"snapshot000.bmp"});
}

// Each failure is reported and leaves the folder as it was: no partial bitmap, no
// leftover of the writing, an old file of that name unchanged.
TEST(BitmapFileTest, AFailureLeavesNothingBehind) {
    const TestDib frame({640, 480, 32}); // 1.2 MB: more than the full disk takes
    TempDir dir;

    // A folder holds the target name. The write reports EISDIR, and the folder's contents stay as
    // they were.
    dir.Write("folder.bmp/inside.txt", "kept");
    EXPECT_EQ(WriteBitmapFile((dir.path() / "folder.bmp").string(), frame.bytes.data(), frame.bytes.size()),
              EISDIR);
    EXPECT_EQ(ReadFileBytes((dir.path() / "folder.bmp/inside.txt").string()), "kept");

    EXPECT_NE(
        WriteBitmapFile((dir.path() / "missing/x.bmp").string(), frame.bytes.data(), frame.bytes.size()), 0);
    // The writer creates no missing parent folders.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));

    {
        ReadOnlyFolder readOnly(dir.path() / "readonly");
        ASSERT_TRUE(readOnly.ready());
        const int error =
            WriteBitmapFile((readOnly.folder() / "x.bmp").string(), frame.bytes.data(), frame.bytes.size());
        // Which of the two codes comes back depends on how the folder is made unwritable.
        EXPECT_TRUE(error == EROFS || error == EACCES) << error;
        EXPECT_TRUE(Names(readOnly.folder()).empty());
    }

    FullDisk disk(dir.path() / "full");
    const std::string old = (disk.folder() / "old.bmp").string();
    std::ofstream(old, std::ios::binary) << "the old picture";
    // The disk is filled only after old.bmp exists, so the folder holds just the filler and
    // old.bmp.
    disk.Fill();
    EXPECT_EQ(WriteBitmapFile((disk.folder() / "new.bmp").string(), frame.bytes.data(), frame.bytes.size()),
              disk.expectedError());
    // Rewriting an existing file on a full disk fails and keeps the old contents whole.
    EXPECT_EQ(WriteBitmapFile(old, frame.bytes.data(), frame.bytes.size()), disk.expectedError());
    EXPECT_EQ(ReadFileBytes(old), "the old picture");
    std::vector<std::string> left = Names(disk.folder());
    // Drops the filler FullDisk wrote. The only name left must be old.bmp.
    std::erase(left, "filler");
    EXPECT_EQ(left, std::vector<std::string>{"old.bmp"});
}

} // namespace
