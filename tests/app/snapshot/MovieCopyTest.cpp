// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File Save's copy: the name it is given, and that it never replaces or half-writes a file.
#include "app/snapshot/MovieCopy.h"

#include "tests/support/FullDisk.h"
#include "tests/support/PowerCutDisk.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Each row pairs the path a user picks with the copy's target. ".MOV" is always appended, even
// after an existing .mov, and only the last component is upper-cased. So "trip.mov" becomes
// "TRIP.MOV.MOV", while folders such as "day 2" or "café" keep their case and letters like é are
// upper-cased too.
TEST(MovieCopyTest, TheNameGetsMovAndOnlyTheFileNameIsUpperCased) {
    struct Row {
        const char* chosen;
        const char* target;
    } rows[] = {
        {"/home/ana/Videos/trip", "/home/ana/Videos/TRIP.MOV"},
        {"/home/ana/Videos/trip.mov", "/home/ana/Videos/TRIP.MOV.MOV"},
        {"/home/ana/Videos/Trip.MOV", "/home/ana/Videos/TRIP.MOV.MOV"},
        {"/media/ana/cam/day 2/a-b_c.1", "/media/ana/cam/day 2/A-B_C.1.MOV"},
        {"/home/ana/行车记录/trip", "/home/ana/行车记录/TRIP.MOV"},
        {"/home/ana/café/été", "/home/ana/café/ÉTÉ.MOV"},
        {"/home/ana/行车记录_a", "/home/ana/行车记录_A.MOV"},
        {"/trip", "/TRIP.MOV"},
        {"trip", "TRIP.MOV"},
        {"/home/ana/bad\xff-name", "/home/ana/BAD\xff-NAME.MOV"},
    };
    // Streaming the chosen path names the failing row in the test output.
    for (const Row& row : rows)
        EXPECT_EQ(MovieCopyTarget(row.chosen), row.target) << row.chosen;
}

// The fixed seed 7 gives the same bytes on every run, so a failing copy can be reproduced. Each
// byte is the low byte of a 32-bit draw.
std::string RandomBytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

TEST(MovieCopyTest, CopiesTheMovieWholeWithItsPermissions) {
    TempDir dir;
    // (3 << 20) + 123 is 3,145,851 bytes, which is 3 MiB plus a 123-byte remainder, so the last
    // chunk read is short and must still be written out whole.
    const std::string movie = RandomBytes((3 << 20) + 123); // more than one block of the slow path
    const std::string source = dir.Write("AMBA0001.MOV", movie);
    // Mode 0640 is set first, so the permission check below compares against a deliberate mode and
    // not just whatever the umask produced.
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string target = (dir.path() / "TRIP.MOV").string();
    ASSERT_EQ(CopyMovieFile(source, target), 0);
    EXPECT_EQ(ReadFileBytes(target), movie);
    // Masking with perms::all compares only the nine read, write and execute bits of the two
    // files.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::status(source).permissions() & fs::perms::all);

    // An empty source must give a target that exists with size 0, not an error.
    const std::string empty = dir.Write("EMPTY.MOV", "");
    ASSERT_EQ(CopyMovieFile(empty, (dir.path() / "E.MOV").string()), 0);
    EXPECT_EQ(fs::file_size(dir.path() / "E.MOV"), 0u);
}

TEST(MovieCopyTest, CopiesToAnotherFileSystem) {
    TempDir dir;
    const std::string movie = RandomBytes(40000);
    const std::string source = dir.Write("AMBA0001.MOV", movie);
    // Putting the target in FullDisk's folder makes the copy cross into a file system of its own
    // when that folder is mounted separately.
    FullDisk other(dir.path() / "other"); // a small tmpfs of its own when run as root
    const std::string target = (other.folder() / "TRIP.MOV").string();
    ASSERT_EQ(CopyMovieFile(source, target), 0);
    EXPECT_EQ(ReadFileBytes(target), movie);
}

// A power cut right after the copy leaves it whole under its name; a disk that fails to
// take the bytes makes the copy fail, and leaves no copy.
TEST(MovieCopyTest, ACopyIsOnTheDiskWhenItSucceeds) {
    TempDir dir;
    const std::string movie = RandomBytes(1 << 20);
    const std::string source = dir.Write("AMBA0001.MOV", movie);
    PowerCutDisk disk(dir.path() / "disk");
    if (!disk.ready())
        GTEST_SKIP() << "needs root, a loop device and e2fsprogs for a disk of its own";
    ASSERT_EQ(CopyMovieFile(source, (disk.folder() / "TRIP.MOV").string()), 0);
    // AfterPowerCut reads the file as the disk holds it after the cut, so equality shows the bytes
    // were on the disk before CopyMovieFile returned 0.
    EXPECT_EQ(disk.AfterPowerCut("TRIP.MOV"), movie);

    PowerCutDisk failing(dir.path() / "failing", PowerCutDisk::kFailing);
    // This asserts rather than skips, because the first disk being ready shows the same
    // prerequisites are met.
    ASSERT_TRUE(failing.ready());
    // Which of the two depends on the kernel.
    const int error = CopyMovieFile(source, (failing.folder() / "TRIP.MOV").string());
    EXPECT_TRUE(error == ENOSPC || error == EIO) << error;
    // Whichever error comes back, no partial TRIP.MOV may remain.
    EXPECT_FALSE(fs::exists(failing.folder() / "TRIP.MOV"));
}

TEST(MovieCopyTest, NeverReplacesOrFollowsWhatIsThere) {
    TempDir dir;
    const std::string source = dir.Write("AMBA0001.MOV", "the playing movie");
    const std::string existing = dir.Write("TRIP.MOV", "an older copy");
    // An existing file yields EEXIST and keeps its bytes, so it was neither replaced nor
    // truncated.
    EXPECT_EQ(CopyMovieFile(source, existing), EEXIST);
    EXPECT_EQ(ReadFileBytes(existing), "an older copy");

    // Writing FOLDER.MOV/inside makes FOLDER.MOV a directory. A directory at the target also
    // counts as existing, and its contents stay.
    dir.Write("FOLDER.MOV/inside", "kept");
    EXPECT_EQ(CopyMovieFile(source, (dir.path() / "FOLDER.MOV").string()), EEXIST);
    EXPECT_EQ(ReadFileBytes((dir.path() / "FOLDER.MOV/inside").string()), "kept");

    // A link, even one that points nowhere yet, is not written through.
    fs::create_symlink(dir.path() / "elsewhere.mov", dir.path() / "LINK.MOV");
    // The dangling link counts as existing, so the copy stops with EEXIST and nothing is created
    // at the link's destination.
    EXPECT_EQ(CopyMovieFile(source, (dir.path() / "LINK.MOV").string()), EEXIST);
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere.mov"));

    // Copying a file onto its own path is refused the same way, and the source keeps all its
    // bytes.
    EXPECT_EQ(CopyMovieFile(source, source), EEXIST);
    EXPECT_EQ(ReadFileBytes(source), "the playing movie");
}

TEST(MovieCopyTest, ABadSourceMakesNoCopy) {
    TempDir dir;
    const std::string target = (dir.path() / "TRIP.MOV").string();
    // This makes folder.mov a directory, so one of the sources below is a folder rather than a
    // file.
    fs::create_directories(dir.path() / "folder.mov");
    for (const std::string& source :
         {(dir.path() / "deleted.mov").string(), (dir.path() / "folder.mov").string(),
          std::string("/dev/zero"), std::string()}) {
        // A missing file, a directory, a device and an empty path must each give a nonzero result.
        EXPECT_NE(CopyMovieFile(source, target), 0) << source;
        // After every failed source the target must still be absent.
        EXPECT_FALSE(fs::exists(target)) << source;
    }
}

TEST(MovieCopyTest, AFailedCopyIsRemoved) {
    TempDir dir;
    const std::string source = dir.Write("AMBA0001.MOV", RandomBytes(1 << 20));
    {
        ReadOnlyFolder readOnly(dir.path() / "readonly");
        ASSERT_TRUE(readOnly.ready());
        // A folder without write permission makes the copy fail.
        EXPECT_NE(CopyMovieFile(source, (readOnly.folder() / "TRIP.MOV").string()), 0);
    }
    // A target whose parent folder does not exist also fails.
    EXPECT_NE(CopyMovieFile(source, (dir.path() / "missing/TRIP.MOV").string()), 0);

    FullDisk disk(dir.path() / "full");
    disk.Fill();
    // On a filled disk the result must match the error FullDisk predicts, and the half-written
    // target must be gone.
    EXPECT_EQ(CopyMovieFile(source, (disk.folder() / "TRIP.MOV").string()), disk.expectedError());
    EXPECT_FALSE(fs::exists(disk.folder() / "TRIP.MOV"));
    // The same within one file system, where the kernel does the copying.
    if (disk.expectedError() == EFBIG) {
        EXPECT_EQ(CopyMovieFile(source, (dir.path() / "TRIP.MOV").string()), EFBIG);
        EXPECT_FALSE(fs::exists(dir.path() / "TRIP.MOV"));
    }
}

} // namespace
