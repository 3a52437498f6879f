// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/PathCompare.h"
#include "app/playlist/PlayList.h"
#include "app/playlist/PlayListTitle.h"
#include "tests/support/TempDir.h"
#include "tests/support/VfatCard.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct TitleCase {
    const char* path;
    std::optional<std::string> title;
};

TEST(PlayListTitle, TakesTheFileNameWithoutFolderAndExtension) {
    const TitleCase cases[] = {
        {"/clips/CLIP0001.MOV", "CLIP0001"},
        {"/a.b/movie", "movie"}, // a dot in a folder is no extension
        {"/clips/a.b.mov", "a.b"},
        {"/clips/movie.", "movie"},
        {"movie.mp4", "movie"}, // no folder at all
        {"/clips/Fahrt über Land.mp4", "Fahrt über Land"},
        {"/clips/", std::nullopt}, // a folder, no name
        {"/clips/.hidden", std::nullopt},
        {"/clips/.mov", std::nullopt},
        {".", std::nullopt},
        {"/", std::nullopt},
        {"", std::nullopt},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(MakePlayListTitle(c.path), c.title) << c.path;
    }
}

// A folder of real files, and the spellings of them a user may add.
class SameFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = dir.Write("clips/a.mp4", "a");
        upperA = dir.Write("clips/A.MP4", "another file"); // here names differ by case
        std::filesystem::create_hard_link(a, folder() + "/hard.mp4");
        std::filesystem::create_symlink(a, folder() + "/soft.mp4");
        std::filesystem::create_symlink(folder() + "/gone.mp4", folder() + "/dangling.mp4");
    }
    std::string folder() const { return (dir.path() / "clips").string(); }

    TempDir dir;
    std::string a, upperA;
};

TEST_F(SameFileTest, PathsNameTheSameFileByteForByteOrByTheFileSystem) {
    const std::string f = folder();
    const struct {
        std::string x, y;
        bool same;
    } cases[] = {
        {a, a, true},
        {a, f + "//a.mp4", true},
        {a, f + "/./a.mp4", true},
        {a, f + "/../clips/a.mp4", true},
        {a, f + "/hard.mp4", true},                       // a hard link
        {a, f + "/soft.mp4", true},                       // a symbolic link
        {a, upperA, false},                               // two files whose names differ only in case
        {a, f + "/A.mp4", false},                         // no such file: another spelling names nothing
        {f + "/dangling.mp4", f + "/dangling.mp4", true}, // the same path, though it leads nowhere
        {f + "/dangling.mp4", f + "/gone.mp4", false},
        {f + "/gone.mp4", f + "/GONE.mp4", false},
        {a, std::string(a + '\0' + "x"), false}, // a NUL cuts no path short
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathsNameSameFile(c.x, c.y), c.same) << c.x << " | " << c.y;
        EXPECT_EQ(PathsNameSameFile(c.y, c.x), c.same) << c.y << " | " << c.x;
    }
    EXPECT_FALSE(IdentifyFile(f + "/dangling.mp4"));
    EXPECT_FALSE(IdentifyFile(std::string(a + '\0')));
}

TEST_F(SameFileTest, FindItemFindsTheFirstItemThatIsTheSameMovie) {
    CPlayList list;
    ASSERT_TRUE(list.AddItem(folder() + "/other.mp4"));
    ASSERT_TRUE(list.AddItem(folder() + "//a.mp4"));
    ASSERT_TRUE(list.AddItem(upperA));
    ASSERT_TRUE(list.AddItem(a)); // AddItem itself never refuses a movie listed already
    EXPECT_EQ(list.FindItem(a), 1);
    EXPECT_EQ(list.FindItem(folder() + "/soft.mp4"), 1);
    EXPECT_EQ(list.FindItem(folder() + "/hard.mp4"), 1);
    EXPECT_EQ(list.FindItem(upperA), 2);
    EXPECT_EQ(list.FindItem(folder() + "/other.mp4"), 0); // listed, though no file is there
    EXPECT_EQ(list.FindItem(folder() + "/OTHER.mp4"), -1);
    EXPECT_EQ(list.FindItem(folder() + "/a.MP4"), -1);

    // A listed path whose file was deleted no longer names the file still reached by a link.
    std::filesystem::remove(a);
    EXPECT_EQ(list.FindItem(folder() + "/hard.mp4"), -1);
    EXPECT_EQ(list.FindItem(a), 3); // the path itself is still listed
}

TEST_F(SameFileTest, ACardThatIgnoresCaseMakesTwoSpellingsOneFile) {
    VfatCard card(dir.path());
    if (!card.mounted())
        GTEST_SKIP() << card.whyNot();
    const std::string clip = card.Write("AMBA0001.MOV");
    CPlayList list;
    ASSERT_TRUE(list.AddItem(clip));
    EXPECT_EQ(list.FindItem((card.folder() / "amba0001.mov").string()), 0);
    EXPECT_EQ(list.FindItem((card.folder() / "Amba0001.Mov").string()), 0);
    EXPECT_EQ(list.FindItem((card.folder() / "AMBA0002.MOV").string()), -1);
}

} // namespace
