// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist's commands without a display: the dialogs and the list view are stand-ins,
// the playlist and the play loop are the real ones over a stand-in engine.
#include "app/playback/PlayListCommands.h"

#include "tests/app/playback/CommandFakes.h"
#include "tests/app/playback/FakePlaybackPorts.h"
#include "tests/app/playlist/FakePlayListView.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The folder comes first: the movies and the map page go there.
struct MovieFolder {
    TempDir dir;
    std::string pagePath = (dir.path() / "Google-earth.html").string();
};

// Base classes are built in the order they are listed, so MovieFolder's folder and pagePath are
// ready when pagePath is passed to FakePlayLoop.
class PlayListCommandsTest : public ::testing::Test, protected MovieFolder, protected FakePlayLoop {
protected:
    PlayListCommandsTest() : FakePlayLoop(pagePath) {
        playList.Attach(view);
        // Writes three one-byte files, a.mp4, b.mp4 and c.mp4, and makes each openable; none is
        // listed until a test adds it.
        for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) {
            movies.push_back(dir.Write(name, "x"));
            engine.openable.insert(movies.back());
        }
    }
    // Adds the movies through the command in order, so rows 0, 1 and 2 hold movies[0], movies[1]
    // and movies[2].
    void ListAll() {
        for (const std::string& movie : movies)
            commands.AddFile(movie);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> paths;
        for (int i = 0; i < playList.GetCount(); ++i)
            paths.push_back(playList.GetItemPath(i));
        return paths;
    }
    // Checks GetCurrentPath for a value before comparing it, so a playlist with no current item
    // reads as not playing.
    bool Playing(const std::string& movie) const {
        return engine.playing && playList.GetCurrentPath() && playList.GetCurrentPath() == movie;
    }

    std::vector<std::string> movies;
    std::shared_ptr<FakePlayListView> view = std::make_shared<FakePlayListView>();
    FakeUser user;
    // Declared after playList, the play loop and user, which it takes; user fills all three of its
    // dialog roles.
    CPlayListCommands commands{{playList, control, user, user, user}};
};

// movies[1] is chosen twice and movies[0] is dropped after already being opened, yet each is
// listed once in the order first seen. notes.txt is listed too, so adding does not filter by
// extension.
TEST_F(PlayListCommandsTest, OpenAndDropAddEachMovieOnceInTheirOrderAndPlayNothing) {
    user.moviesToOpen = {movies[1], movies[0], movies[1]};
    commands.OnOpenFile();
    commands.OnDropFiles({movies[2], movies[0], dir.Write("notes.txt", "x")});
    EXPECT_EQ(Listed(), (std::vector<std::string>{movies[1], movies[0], movies[2],
                                                  (dir.path() / "notes.txt").string()}));
    EXPECT_FALSE(engine.open);

    user.moviesToOpen.clear(); // the dialog cancelled
    commands.OnOpenFile();
    EXPECT_EQ(playList.GetCount(), 4);
}

TEST_F(PlayListCommandsTest, StartupMoviesAreListedAndTheFirstPlays) {
    // movies[2] is given first, so it is the movie that plays.
    commands.OpenStartupMovies({movies[2], movies[0]});
    EXPECT_EQ(Listed(), (std::vector<std::string>{movies[2], movies[0]}));
    EXPECT_TRUE(Playing(movies[2]));
}

TEST_F(PlayListCommandsTest, DoubleClickPlaysTheRowAndTheSpaceBelowTheRowsNothing) {
    ListAll();
    // -1 is a double click below the last row.
    commands.OnDblClkList(-1);
    EXPECT_FALSE(engine.open);
    commands.OnDblClkList(1);
    EXPECT_TRUE(Playing(movies[1]));
}

TEST_F(PlayListCommandsTest, MenuPlayPlaysTheSelectedRowOrElseTheFirst) {
    commands.OnMenuPlay(); // an empty list: nothing to play
    // Not a single call reaches the engine or the timers.
    EXPECT_TRUE(log.empty());

    ListAll();
    commands.OnMenuPlay();
    EXPECT_TRUE(Playing(movies[0]));
    // The row comes from user's list selection, so 2 overrides the default of the first row.
    user.selectedRow = 2;
    commands.OnMenuPlay();
    EXPECT_TRUE(Playing(movies[2]));
}

TEST_F(PlayListCommandsTest, DeleteAsksFirstAndRemovesOnlyTheListsEntries) {
    ListAll();
    commands.OnMenuDelete(); // nothing selected
    EXPECT_EQ(user.informed, (std::vector<std::string>{"Please select a file for deletion."}));
    EXPECT_TRUE(user.questions.empty());

    // Both the view's selection and the row the user reports are set to row 1.
    view->Select({1});
    user.selectedRow = 1;
    user.confirms = false;
    commands.OnMenuDelete();
    EXPECT_EQ(user.questions, (std::vector<std::string>{"Are you sure to delete these files?"}));
    EXPECT_EQ(playList.GetCount(), 3);

    user.confirms = true;
    commands.OnMenuDelete();
    EXPECT_EQ(Listed(), (std::vector<std::string>{movies[0], movies[2]}));
    EXPECT_TRUE(std::filesystem::exists(movies[1])) << "the movie file stays on disk";
}

// Deleting another row leaves play running. Deleting the playing row kills the play timer before
// closing the movie, and the playlist is then left with no current item (-1).
TEST_F(PlayListCommandsTest, DeletingThePlayingRowStopsThePlayLoopAndClosesTheMovie) {
    ListAll();
    commands.OnDblClkList(0);
    ASSERT_TRUE(timers.running.count(TIMER_PLAY));

    // Another row goes: the movie plays on.
    view->Select({2});
    user.selectedRow = 2;
    commands.OnMenuDelete();
    EXPECT_TRUE(Playing(movies[0]));
    EXPECT_TRUE(timers.running.count(TIMER_PLAY));

    view->Select({0});
    user.selectedRow = 0;
    // The log is cleared so that only the calls made by this delete are compared.
    log.clear();
    commands.OnMenuDelete();
    EXPECT_EQ(log, (CallLog{"KillTimer(100)", "CloseMovie"}));
    EXPECT_FALSE(engine.open);
    EXPECT_EQ(playList.GetCurrentIndex(), -1);
}

TEST_F(PlayListCommandsTest, SelectAllSelectsEveryRowOfTheView) {
    // SelectAll is forwarded once, even with an empty list.
    commands.OnMenuSelectAll();
    EXPECT_EQ(user.selectAlls, 1);
}

} // namespace
