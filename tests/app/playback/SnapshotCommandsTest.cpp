// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Snapshot, print and save without a display: the dialogs and the printer are stand-ins,
// the files are really written and copied.
#include "app/playback/SnapshotCommands.h"

#include "app/snapshot/BitmapFile.h"
#include "tests/app/playback/CommandFakes.h"
#include "tests/app/playback/FakePlaybackPorts.h"
#include "tests/app/snapshot/DibFixture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SnapshotCommandsTest : public ::testing::Test {
protected:
    SnapshotCommandsTest() {
        movie = dir.Write("AMBA0001.MOV", "movie bytes");
        engine.openable.insert(movie);
        engine.frame = TestDib({4, 2, 24}).bytes;
        playList.AddItem(movie);
    }
    void Open() {
        engine.OpenMovie(playList.SelectItem(0));
        log.clear();
    }

    TempDir dir;
    std::string movie;
    CallLog log;
    FakeEngine engine{log};
    CPlayList playList;
    FakeUser user;
    CSnapshotCommands commands{{engine, playList, user, user, user}};
};

TEST_F(SnapshotCommandsTest, SnapshotProposesNumberedNamesAndWritesTheFrameAsABitmapFile) {
    commands.OnSnapshot(); // no movie, no frame: no dialog
    EXPECT_TRUE(user.proposedNames.empty());

    Open();
    commands.OnSnapshot(); // cancelled
    user.snapshotFile = (dir.path() / "frame.bmp").string();
    commands.OnSnapshot();
    ASSERT_EQ(user.proposedNames.size(), 2u);
    EXPECT_EQ(user.proposedNames[0].substr(0, 8), "snapshot");
    EXPECT_NE(user.proposedNames[0], user.proposedNames[1]) << "one number a dialog shown";
    const std::string written = ReadFile(*user.snapshotFile);
    ASSERT_EQ(written.size(), kBitmapFileHeaderSize + engine.frame.size());
    EXPECT_EQ(written.substr(0, 2), "BM");
    EXPECT_TRUE(user.errors.empty());
}

TEST_F(SnapshotCommandsTest, ASnapshotThatCannotBeWrittenIsReported) {
    Open();
    user.snapshotFile = (dir.path() / "no-such-folder" / "frame.bmp").string();
    commands.OnSnapshot();
    EXPECT_EQ(user.errors, (std::vector<std::string>{"Rovana: Failed to create output file"}));
}

TEST_F(SnapshotCommandsTest, PrintImagePrintsTheFrameOfAnOpenMovieOnly) {
    commands.OnPrintImage();
    EXPECT_TRUE(log.empty()) << "no movie: the frame is not even asked for";
    Open();
    commands.OnPrintImage();
    EXPECT_EQ(user.printedSizes, (std::vector<std::size_t>{engine.frame.size()}));
}

TEST_F(SnapshotCommandsTest, FileSaveCopiesThePlayingMovieUnderTheChosenName) {
    Open();
    user.copyTarget = (dir.path() / "trip").string();
    commands.OnFileSave(); // open but paused: no dialog
    EXPECT_EQ(user.copyDialogs, 0);

    engine.Play();
    commands.OnFileSave();
    EXPECT_EQ(user.copyDialogs, 1);
    EXPECT_EQ(ReadFile((dir.path() / "TRIP.MOV").string()), "movie bytes");

    user.copyTarget.reset(); // cancelled: nothing more is written
    commands.OnFileSave();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

} // namespace
