// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The movies named on the command line.
#include "app/playback/StartupMovies.h"

#include "tests/support/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(StartupMovies, FilesFoldersAndCardsInOrderMissingPathsReported) {
    TempDir dir;
    const std::string card = (dir.path() / "card").string();
    dir.Write("card/DCIM/101MEDIA/AMBA0003.MOV", "x");
    dir.Write("card/DCIM/100MEDIA/AMBA0002.MOV", "x");
    dir.Write("card/DCIM/100MEDIA/AMBA0001.mov", "x");
    dir.Write("card/DCIM/100MEDIA/notes.txt", "x");
    dir.Write("card/GPS/GPS0001.txt", "x");
    dir.Write("clips/b.mp4", "x");
    dir.Write("clips/a.MP4", "x");
    dir.Write("single.avi", "x");

    // Relative paths are taken from the current folder.
    const std::string here = std::filesystem::current_path().string();
    // single.avi and clips are relative names, so the expected list below shows them made absolute
    // under the temporary folder.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    char* text = nullptr;
    std::size_t size = 0;
    // Errors go into a growing memory buffer instead of a terminal; text and size describe its
    // contents only once the stream is closed, and text is freed at the end.
    std::FILE* errors = open_memstream(&text, &size);
    const auto movies =
        CollectStartupMovies({"single.avi", "missing.MOV", card, "clips", card + "/DCIM"}, errors);
    std::fclose(errors);
    ASSERT_EQ(chdir(here.c_str()), 0);

    const std::string root = dir.path().string();
    EXPECT_EQ(movies, (std::vector<std::string>{
                          root + "/single.avi",
                          card + "/DCIM/100MEDIA/AMBA0001.mov",
                          card + "/DCIM/100MEDIA/AMBA0002.MOV",
                          card + "/DCIM/101MEDIA/AMBA0003.MOV",
                          root + "/clips/a.MP4",
                          root + "/clips/b.mp4",
                          card + "/DCIM/100MEDIA/AMBA0001.mov",
                          card + "/DCIM/100MEDIA/AMBA0002.MOV",
                          card + "/DCIM/101MEDIA/AMBA0003.MOV",
                      }));
    // The missing path produces exactly one line on the error stream and no entry in the returned
    // list.
    EXPECT_EQ(std::string(text, size), "rovana: missing.MOV: no such file or folder\n");
    std::free(text);
}

// What a folder named on the command line gives: movies of every kind a camera or a
// recorder writes, in either case; nothing else.
TEST(StartupMovies, MovieExtensionsInEitherCase) {
    const struct {
        const char* name;
        bool movie;
    } rows[] = {{"AMBA0001.MOV", true},  {"clip.mp4", true},     {"tv.ts", true},
                {"TV.TS", true},         {"Tv.Ts", true},        {"a.mkv", true},
                {"A.AVI", true},         {"GPS0001.TXT", false}, {"ts", false},
                {"movie.ts.txt", false}, {"no-extension", false}};
    // "ts" has no dot, so it is no movie even though its text is an extension; movie.ts.txt is
    // judged by its last extension only.
    for (const auto& row : rows)
        EXPECT_EQ(HasMovieExtension(row.name), row.movie) << row.name;
}

} // namespace
