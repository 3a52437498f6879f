// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Export Clip..." of the window's context menu on the real window: the stretch marked on
// the demo card's drive written through the save dialog as one movie with its GPX, the
// playing movie whole when nothing is marked, and a name that is taken refused.
#include "app/PlayerAssembly.h"
#include "app/playback/StartupMovies.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/RovanaDlg.h"
#include "clipexport/ClipRemux.h"
#include "tests/app/window/DemoTrip.h"
#include "tests/app/window/ModalScript.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Chooses "Export Clip..." in the window's context menu and types name into the save
// dialog; the progress dialog is left to run. Gives a message box's text.
std::string ExportThroughMenu(CRovanaDlg& dialog, const fs::path& name) {
    std::string message;
    const ModalScript::Step watch = [&message](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->text().toStdString();
            PressButton(box, QMessageBox::Ok);
        }
    };
    ModalScript script({[name](QWidget* d) { TypeFileName(d, QString::fromStdString(name.string())); }, watch,
                        watch, watch});
    ChooseFromContextMenu(&dialog, QPoint(300, 200), "Export Clip...");
    EXPECT_GE(script.seen(), 1);
    return message;
}

class ClipExportWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenDemoTrip(dialog, dir, settings)); }

    void Export(const fs::path& name) { message = ExportThroughMenu(dialog, name); }

    TempDir dir, settings, out;
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
    std::string message;
};

TEST_F(ClipExportWindowTest, TheMarkedStretchAcrossClipsBecomesOneMovieWithItsTrack) {
    // 2 s into the first clip to 1 s into the third: 2 + 4 + 1 = 7 s of the drive.
    dialog.Trip().SetRange(TripRange{2, 9});
    const fs::path movie = out.path() / "incident.mp4";
    Export(movie);
    EXPECT_EQ(message, "");
    ASSERT_TRUE(fs::exists(movie));
    EXPECT_NEAR(MovieSeconds(movie.string()), 7, 1.0);
    std::ifstream in(out.path() / "incident.gpx");
    const std::string gpx((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(Count(gpx, "<trkpt "), 7) << gpx;
}

TEST_F(ClipExportWindowTest, WithNothingMarkedThePlayingMovieWhole) {
    dialog.Trip().SetRange(std::nullopt);
    const fs::path movie = out.path() / "whole.mov";
    Export(movie);
    ASSERT_TRUE(fs::exists(movie)) << message;
    EXPECT_NEAR(MovieSeconds(movie.string()), 4, 0.2);
}

TEST_F(ClipExportWindowTest, ANameThatIsTakenIsRefusedAndKept) {
    dialog.Trip().SetRange(TripRange{1, 3});
    const std::string taken = out.Write("taken.mp4", "mine");
    Export(taken);
    EXPECT_NE(message.find("taken.mp4 exists already; it is not replaced"), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes(taken), "mine");
    EXPECT_FALSE(fs::exists(out.path() / "taken.gpx"));
}

TEST(ClipExportWindowChannels, TheRearOfTheRecordingIsExportedBesideTheFront) {
    TempDir dir, settings, out;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings.path().string()));
    // The rear started 2 s after the front: over the front's 4 s it shows 2 s.
    const std::string front = (dir.path() / "20240101_120000_F.MP4").string();
    const std::string rear = (dir.path() / "20240101_120002_R.MP4").string();
    for (const auto& [path, colour] : {std::pair{front, "red"}, std::pair{rear, "blue"}})
        ASSERT_EQ(std::system(("ffmpeg -v error -f lavfi -i color=" + std::string(colour) +
                               ":size=160x120:rate=25:duration=4 -c:v libx264 -preset ultrafast -g 25 "
                               "-pix_fmt yuv420p '" +
                               path + "'")
                                  .c_str()),
                  0);
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
    dialog.SetStartupMovies({front, rear});
    ASSERT_TRUE(ShowWindow(dialog));
    ASSERT_TRUE(WaitFor([&] { return program.Player().GetChannelCount() == 1; }));
    EXPECT_EQ(ExportThroughMenu(dialog, out.path() / "CLIP.MP4"), "");
    EXPECT_NEAR(MovieSeconds((out.path() / "CLIP.MP4").string()), 4, 0.2);
    EXPECT_NEAR(MovieSeconds((out.path() / "CLIP_R.MP4").string()), 2, 0.2);
}

} // namespace
