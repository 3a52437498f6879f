// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the map page lies when the program's folder is not the user's own: the user's cache
// folder, with a link named Skin to the program's skin.
#include "map/MapPageFolder.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(UserCacheFolder, FollowsTheDesktopsCacheVariableElseHome) {
    struct Case {
        const char* cache;
        const char* home;
        const char* folder;
    } const cases[] = {
        {"/x/cache", "/home/u", "/x/cache/rovana"},
        {"relative/cache", "/home/u", "/home/u/.cache/rovana"}, // only an absolute path counts
        {"", "/home/u", "/home/u/.cache/rovana"},
        {nullptr, "/home/u", "/home/u/.cache/rovana"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cache ? c.cache : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        ScopedEnv cache("XDG_CACHE_HOME", c.cache);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserCacheFolder(), c.folder);
    }
}

TEST(PrepareMapPageFolder, MakesTheFolderAndItsSkinLinkAndMendsAStaleLink) {
    TempDir dir;
    const std::string skin = dir.Write("lib/rovana/Skin/position.png", "png");
    const fs::path skinFolder = fs::path(skin).parent_path();
    const fs::path folder = dir.path() / "home/.cache/rovana";

    ASSERT_TRUE(PrepareMapPageFolder(folder.string(), skinFolder.string()));
    EXPECT_EQ(fs::read_symlink(folder / "Skin"), skinFolder);
    EXPECT_EQ(fs::status(dir.path() / "home/.cache").permissions(), fs::perms::owner_all);
    EXPECT_TRUE(PrepareMapPageFolder(folder.string(), skinFolder.string())); // again: as it is

    // An earlier installation's link is replaced.
    fs::remove(folder / "Skin");
    fs::create_directory_symlink("/opt/old/rovana/Skin", folder / "Skin");
    ASSERT_TRUE(PrepareMapPageFolder(folder.string(), skinFolder.string()));
    EXPECT_EQ(fs::read_symlink(folder / "Skin"), skinFolder);
}

TEST(PrepareMapPageFolder, NeverTouchesWhatTheUserKeepsThere) {
    TempDir dir;
    const fs::path skinFolder = dir.path() / "lib/rovana/Skin";
    fs::create_directories(skinFolder);

    // A folder of the user's own named Skin stays as it is.
    const std::string own = dir.Write("cache/rovana/Skin/mine.txt", "mine");
    EXPECT_FALSE(PrepareMapPageFolder((dir.path() / "cache/rovana").string(), skinFolder.string()));
    EXPECT_TRUE(fs::is_directory(dir.path() / "cache/rovana/Skin"));
    EXPECT_EQ(ReadFileBytes(own), "mine");

    // A file where the folder would go.
    dir.Write("file", "data");
    EXPECT_FALSE(PrepareMapPageFolder((dir.path() / "file/rovana").string(), skinFolder.string()));
    EXPECT_EQ(ReadFileBytes((dir.path() / "file").string()), "data");
    EXPECT_FALSE(PrepareMapPageFolder("", skinFolder.string()));
}

// Beside the program only in a folder of the user's own: never in an installed program's
// folder, which belongs to the system even when root runs the player and could write there.
TEST(ProgramFolderIsUsersOwn, OnlyAFolderTheUserOwnsAndMayWriteOutsideAnInstallation) {
    TempDir dir;
    for (const char* folder : {"build/bin", "usr/lib/rovana", "locked", "others"})
        fs::create_directories(dir.path() / folder);
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = geteuid() == 0; // root writes through permission bits, and may give away
    const bool givenAway = root && chown((dir.path() / "others").c_str(), 65534, 65534) == 0;
    struct Case {
        std::string folder;
        bool own;
    } const cases[] = {
        {(dir.path() / "build/bin").string(), true},
        {(dir.path() / "usr/lib/rovana").string(), false}, // an installation's layout
        {(dir.path() / "locked").string(), root},
        {(dir.path() / "others").string(), !givenAway},
        {(dir.path() / "missing").string(), false},
        {"/usr/lib/rovana", false},
        {"/usr/local/lib/rovana", false},
        {"/opt/rovana", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(ProgramFolderIsUsersOwn(c.folder), c.own);
    }
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
}

} // namespace
