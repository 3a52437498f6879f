// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the repaired copy can be made at a place, asked before the repair starts: what a
// read-only card, a missing folder or a taken name would meet.
#include "app/repair/CopyPlace.h"

#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(CopyPlaceTest, SaysWhatMakingTheCopyThereWouldMeet) {
    TempDir dir;
    const std::string root = dir.path().string();
    const std::string cut = dir.Write("card/DCIM/CLIP0002.MOV", "cut");
    dir.Write("card/DCIM/CLIP0002-repaired.MOV", "an earlier copy");
    fs::create_symlink(root + "/nowhere", root + "/card/DCIM/LINK.MOV");
    // As root, a read-only mount of the folder over itself: permission bits would not stop root.
    ReadOnlyFolder locked(dir.path() / "card", true);
    ASSERT_TRUE(locked.ready());
    const int readOnly = geteuid() == 0 ? EROFS : EACCES;
    const struct {
        std::string path;
        int problem;
        bool elsewhere; // another place would do
    } rows[] = {
        {root + "/CLIP0002-repaired.MOV", 0, false},
        {"/CLIP0002-repaired.MOV", ::access("/", W_OK) == 0 ? 0 : EACCES, false},
        {root + "/card/DCIM/CLIP0009-repaired.MOV", readOnly, true},
        {root + "/card/DCIM/CLIP0002-repaired.MOV", EEXIST, false},
        {root + "/card/DCIM/LINK.MOV", EEXIST, false}, // a link that points nowhere is a name taken
        {cut, EEXIST, false},
        {root + "/card/DCIM", EEXIST, false},
        {root + "/missing/CLIP0002-repaired.MOV", ENOENT, false},
        {cut + "/CLIP0002-repaired.MOV", ENOTDIR, false},
        {"", ENOENT, false},
    };
    for (const auto& row : rows) {
        const int problem = NewFileProblem(row.path);
        EXPECT_EQ(problem, row.problem) << row.path;
        EXPECT_EQ(IsUnwritableFolder(problem), row.elsewhere) << row.path;
    }
}

} // namespace
