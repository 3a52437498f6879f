// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's offer to repair a movie the camera cut short, on the real window: the cut
// movie fails to open, the window asks, and the answer decides what happens to the playlist.
#include "app/PlayerAssembly.h"
#include "app/repair/RepairTexts.h"
#include "app/window/RovanaDlg.h"
#include "repair/MovieRepair.h"
#include "tests/app/window/ModalScript.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/mp4/CutShortCases.h"
#include "tests/repair/RepairClips.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <QProgressDialog>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A card's folder: a whole movie, one cut short after it, and one after that.
class RepairOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        hadLocale = qEnvironmentVariableIsSet("LC_ALL");
        saved = qgetenv("LC_ALL");
        folder = RepairClips::NewFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const std::string whole = RepairClips::Whole(kH264BFramesAac, folder);
        ASSERT_FALSE(whole.empty());
        fs::rename(whole, folder + "/CLIP0001.mp4");
        cut = RepairClips::CutCopy(folder + "/CLIP0001.mp4", fs::file_size(folder + "/CLIP0001.mp4") * 2 / 3,
                                   folder + "/CLIP0002.mp4");
        next = folder + "/CLIP0003.mp4";
        fs::copy_file(folder + "/CLIP0001.mp4", next);
        dialog.SetStartupMovies({cut, next});
    }

    // The messages' language for the rest of the test.
    void SetLanguage(const char* locale) { qputenv("LC_ALL", locale); }
    void TearDown() override {
        if (hadLocale)
            qputenv("LC_ALL", saved);
        else
            qunsetenv("LC_ALL");
    }

    std::string folder, cut, next;
    QByteArray saved;
    bool hadLocale = true;
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
};

TEST_F(RepairOfferTest, YesPutsTheRepairedCopyAfterTheCutMovieAndPlaysIt) {
    SetLanguage("en_GB.UTF-8");
    MessageBoxAnswerer yes(QMessageBox::Yes);
    ASSERT_TRUE(ShowWindow(dialog));
    CPlayList& list = dialog.PlayList();
    ASSERT_TRUE(WaitFor([&] { return list.GetCount() == 3; }, 60000));
    EXPECT_EQ(yes.text().toStdString(), "This movie was cut short, probably by a power loss. Repair a copy?");
    const std::string copy = folder + "/CLIP0002-repaired.mp4";
    EXPECT_EQ(list.GetItemPath(0), cut);
    EXPECT_EQ(list.GetItemPath(1), copy);
    EXPECT_EQ(list.GetItemPath(2), next);
    EXPECT_TRUE(WaitFor([&] { return program.Player().IsPlaying(); }));
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_GT(program.Player().GetDuration(), 1000);
    EXPECT_EQ(dialog.findChildren<QProgressDialog*>().size(), 0) << "the progress dialog is gone";
    EXPECT_TRUE(fs::exists(cut));
}

// In a Chinese locale the question is asked in Chinese, as the player's other messages are.
TEST_F(RepairOfferTest, NoLeavesThePlaylistAndTheFilesAsTheyWere) {
    SetLanguage("zh_CN.UTF-8");
    MessageBoxAnswerer no(QMessageBox::No);
    ASSERT_TRUE(ShowWindow(dialog));
    ASSERT_TRUE(WaitFor([&] { return !no.text().isEmpty(); }, 60000));
    EXPECT_EQ(no.text().toStdString(), kRepairQuestion.chinese);
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    CPlayList& list = dialog.PlayList();
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_FALSE(program.Player().IsOpen());
    EXPECT_FALSE(fs::exists(RepairedMovieName(cut)));
}

// A card locked read-only: the user hears why the copy cannot go beside the movie and
// chooses another place; a place that cannot take it either is said again.
TEST_F(RepairOfferTest, AReadOnlyFolderOffersAnotherPlaceForTheCopy) {
    SetLanguage("en_GB.UTF-8");
    ReadOnlyFolder locked(folder, true);
    ASSERT_TRUE(locked.ready());
    TempDir elsewhere;
    const std::string reason = std::strerror(geteuid() == 0 ? EROFS : EACCES);
    // Each dialog answered by what it is: the message boxes Yes or Save, the save dialogs with
    // the paths in turn; the progress, shown as long as the repair's work goes on, is left alone.
    QStringList boxes, proposed;
    std::deque<std::string> places{folder + "/there", (elsewhere.path() / "saved").string()};
    const ModalScript::Step answer = [&](QWidget* d) {
        if (qobject_cast<QProgressDialog*>(d))
            return;
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            boxes << box->text();
            PressButton(box, box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Save);
        } else if (FileNameEdit(d) && !places.empty()) {
            proposed << FileNameEdit(d)->text();
            TypeFileName(d, QString::fromStdString(places.front()));
            places.pop_front();
        } else {
            CancelDialog(d);
        }
    };
    ModalScript script(std::deque<ModalScript::Step>(12, answer));
    const std::vector<std::string> before = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }();
    ASSERT_TRUE(ShowWindow(dialog));
    CPlayList& list = dialog.PlayList();
    ASSERT_TRUE(WaitFor([&] { return list.GetCount() == 3; }, 60000)) << script.seen() << " dialogs";
    const QString place = "The repaired copy cannot be saved as\n%1:\n" + QString::fromStdString(reason) +
                          ".\n\nSave it somewhere else?";
    EXPECT_EQ(boxes, (QStringList{"This movie was cut short, probably by a power loss. Repair a copy?",
                                  place.arg(QString::fromStdString(folder + "/CLIP0002-repaired.mp4")),
                                  place.arg(QString::fromStdString(folder + "/there.mp4"))}));
    EXPECT_EQ(proposed, (QStringList{"CLIP0002-repaired.mp4", "CLIP0002-repaired.mp4"}));
    // The copy, with the movie's extension, after the cut movie; it plays.
    const std::string copy = (elsewhere.path() / "saved.mp4").string();
    EXPECT_EQ(list.GetItemPath(1), copy);
    EXPECT_TRUE(WaitFor([&] { return program.Player().IsPlaying(); }));
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_GT(fs::file_size(copy), 0u);
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(folder))
        after.push_back(entry.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing written on the card";
}

// Older cameras begin their file with padding or with the media data itself: their movie
// cut short is offered for repair as well, and its copy plays.
class RepairOfferFirstBoxTest : public RepairOfferTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RepairOfferFirstBoxTest, IsOfferedWhicheverBoxTheCameraWroteFirst) {
    SetLanguage("en_GB.UTF-8");
    const std::string bytes = WithFirstBox(RepairClips::ReadFile(cut), GetParam());
    ASSERT_EQ(bytes.compare(4, 4, GetParam()), 0);
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes;
    MessageBoxAnswerer yes(QMessageBox::Yes);
    ASSERT_TRUE(ShowWindow(dialog));
    CPlayList& list = dialog.PlayList();
    ASSERT_TRUE(WaitFor([&] { return list.GetCount() == 3; }, 60000)) << GetParam() << " first";
    EXPECT_EQ(yes.text().toStdString(), "This movie was cut short, probably by a power loss. Repair a copy?");
    EXPECT_EQ(list.GetItemPath(1), RepairedMovieName(cut));
    EXPECT_TRUE(WaitFor([&] { return program.Player().IsPlaying(); }));
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_GT(program.Player().GetDuration(), 1000);
}

INSTANTIATE_TEST_SUITE_P(OlderCameras, RepairOfferFirstBoxTest,
                         ::testing::Values("free", "skip", "wide", "mdat"));

} // namespace
