// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Snapshot, print and save without a display: the dialogs and the printer are stand-ins,
// the files are really written and copied.
#include "app/playback/SnapshotCommands.h"

#include "app/snapshot/BitmapFile.h"
#include "tests/app/playback/CommandFakes.h"
#include "tests/app/playback/FakePlaybackPorts.h"
#include "tests/app/snapshot/DibFixture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <cstring>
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

// Each failure names the file and the system's reason, so that the user knows what to change.
TEST_F(SnapshotCommandsTest, ASnapshotThatCannotBeWrittenIsReportedWithItsPathAndReason) {
    Open();
    ReadOnlyFolder readOnly(dir.path() / "readonly");
    ASSERT_TRUE(readOnly.ready());
    dir.Write("folder.bmp/inside", "kept");
    const struct {
        std::string path;
        int error;
    } rows[] = {
        {(readOnly.folder() / "frame.bmp").string(), geteuid() == 0 ? EROFS : EACCES},
        {(dir.path() / "no-such-folder" / "frame.bmp").string(), ENOENT},
        {(dir.path() / "folder.bmp").string(), EISDIR},
    };
    for (const auto& row : rows) {
        user.errors.clear();
        user.snapshotFile = row.path;
        commands.OnSnapshot();
        EXPECT_EQ(user.errors, std::vector<std::string>{"Rovana: Failed to create output file\n" + row.path +
                                                        ": " + std::strerror(row.error)});
    }
    EXPECT_TRUE(std::filesystem::is_empty(readOnly.folder()));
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
    EXPECT_TRUE(user.errors.empty());

    user.copyTarget.reset(); // cancelled: nothing more is written
    commands.OnFileSave();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A copy that was not made is never silent; a name already taken gets its own words, and
// whatever stands under that name stays as it was.
TEST_F(SnapshotCommandsTest, FileSaveSaysWhyNoCopyWasMade) {
    Open();
    engine.Play();
    const std::string older = dir.Write("out/TRIP.MOV", "an older copy");
    dir.Write("out/BUS.MOV/inside", "kept");
    ReadOnlyFolder readOnly(dir.path() / "readonly");
    ASSERT_TRUE(readOnly.ready());
    const std::string out = (dir.path() / "out").string();
    const std::string locked = readOnly.folder().string();
    const struct {
        std::string chosen, message;
    } rows[] = {
        {out + "/trip", "The file already exists:\n" + older + "\nThe copy was not made."},
        {out + "/Trip", "The file already exists:\n" + older + "\nThe copy was not made."},
        {out + "/bus", "The file already exists:\n" + out + "/BUS.MOV\nThe copy was not made."},
        {locked + "/trip", "The copy was not made.\n" + locked +
                               "/TRIP.MOV: " + std::strerror(geteuid() == 0 ? EROFS : EACCES)},
        {out + "/gone/trip", "The copy was not made.\n" + out + "/gone/TRIP.MOV: " + std::strerror(ENOENT)},
    };
    for (const auto& row : rows) {
        user.errors.clear();
        user.copyTarget = row.chosen;
        commands.OnFileSave();
        EXPECT_EQ(user.errors, std::vector<std::string>{"Rovana: " + row.message}) << row.chosen;
    }
    EXPECT_EQ(ReadFile(older), "an older copy");
    EXPECT_EQ(ReadFile(out + "/BUS.MOV/inside"), "kept");
    EXPECT_TRUE(std::filesystem::is_empty(readOnly.folder()));

    // The movie deleted while it plays: the message names it, and no copy is left.
    std::filesystem::remove(movie);
    user.errors.clear();
    user.copyTarget = out + "/later";
    commands.OnFileSave();
    EXPECT_EQ(user.errors, std::vector<std::string>{"Rovana: The copy was not made.\n" + movie + ": " +
                                                    std::strerror(ENOENT)});
    EXPECT_FALSE(std::filesystem::exists(out + "/LATER.MOV"));
}

// A camera's channels of the moment are copied together, each under its channel's mark, and
// none replaces a file already there.
TEST_F(SnapshotCommandsTest, FileSaveCopiesEveryChannelOfTheMoment) {
    const std::string front = dir.Write("card/20240101_120000_F.MP4", "front bytes");
    const std::string rear = dir.Write("card/20240101_120002_R.MP4", "rear bytes");
    engine.openable.insert(front);
    ASSERT_TRUE(playList.AddRecording(
        Recording{{{front, CameraChannel::Front, 0}, {rear, CameraChannel::Rear, 2000}}}));
    engine.OpenMovie(playList.SelectItem(1));
    engine.Play();
    user.copyTarget = (dir.path() / "crash").string();
    commands.OnFileSave();
    EXPECT_EQ(ReadFile((dir.path() / "CRASH.MOV").string()), "front bytes");
    EXPECT_EQ(ReadFile((dir.path() / "CRASH_R.MOV").string()), "rear bytes");
    EXPECT_TRUE(user.errors.empty());

    // A rear copy of that name already there stays as it was, and the user is told.
    std::filesystem::remove(dir.path() / "CRASH.MOV");
    dir.Write("CRASH_R.MOV", "an older rear");
    commands.OnFileSave();
    EXPECT_EQ(ReadFile((dir.path() / "CRASH_R.MOV").string()), "an older rear");
    ASSERT_EQ(user.errors.size(), 1u);
    EXPECT_NE(user.errors[0].find("CRASH_R.MOV"), std::string::npos) << user.errors[0];
}

} // namespace
