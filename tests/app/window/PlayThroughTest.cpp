// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole player on a demo card: the real engine plays real clips in the window, the real
// browser loads each movie's map page, and the user's clicks, drags and keys drive it.
#include "app/playback/StartupMovies.h"
#include "app/playlist/view/PlayListCtrl.h"
#include "app/playlist/view/PlayListRows.h"
#include "app/window/RovanaDlg.h"
#include "app/window/TipSlider.h"
#include "map/MapPage.h"
#include "map/WebBrowser2.h"
#include "res/ControlIds.h"
#include "res/Menus.h"
#include "tests/app/window/DemoCard.h"
#include "tests/app/window/PageScript.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QScreen>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the page's car marker stands, as "latitude,longitude"; empty before the map is up.
QString CarMarker(CWebBrowser2& browser) {
    return Evaluate(browser,
                    "(function(){ try { var p = marker_curr.getPosition();"
                    " return p.lat().toFixed(6) + ',' + p.lng().toFixed(6); } catch (e) { return ''; } })()")
        .toString();
}

// The video area as the screen shows it.
QImage VideoArea(CRovanaDlg& dialog) {
    const QRect r = dialog.VideoRect().translated(dialog.mapToGlobal(QPoint(0, 0)));
    return dialog.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

// How many distinct colours a grid of samples of the image shows: a black or frozen
// area shows one, a test picture many.
int Colours(const QImage& image) {
    std::set<QRgb> seen;
    for (int y = 5; y < image.height(); y += image.height() / 12)
        for (int x = 5; x < image.width(); x += image.width() / 16)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

class PlayThroughTest : public ::testing::Test {
protected:
    void Open(const std::string& card) {
        ASSERT_FALSE(card.empty());
        dialog.SetStartupMovies(CollectStartupMovies({card}, stderr));
        ASSERT_TRUE(ShowWindow(dialog));
        ASSERT_TRUE(WaitFor([&] { return program.Player().IsPlaying(); }));
    }
    int RowState(int row) {
        auto* list = qobject_cast<CPlayListCtrl*>(dialog.GetDlgItem(ControlId::kPlayList));
        return list->rows()->rowState(row);
    }
    void Click(int id) {
        QWidget* button = dialog.GetDlgItem(id);
        if (dialog.rect().contains(button->geometry()))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            qobject_cast<QAbstractButton*>(button)->click(); // below the window's edge
    }

    TempDir dir;
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
};

TEST_F(PlayThroughTest, PlaysTheCardThroughWithEachMoviesMapAndRestsAtTheEnd) {
    Open(MakeDemoCard(dir, 3));
    auto* browser = qobject_cast<CWebBrowser2*>(dialog.GetDlgItem(ControlId::kBrowser));
    const std::string page = GetMapPagePath();

    // A moving picture in the video area.
    ASSERT_TRUE(WaitFor([&] { return Colours(VideoArea(dialog)) > 8; }));
    const QImage first = VideoArea(dialog);
    EXPECT_TRUE(WaitFor([&] { return VideoArea(dialog) != first; }));

    // Each movie gets its own page: the track of the next clip starts where this one ended.
    std::vector<std::string> pages;
    for (int item = 0; item < 3; ++item) {
        ASSERT_TRUE(WaitFor([&] { return dialog.PlayList().GetCurrentIndex() == item; }, 30000)) << item;
        EXPECT_EQ(RowState(item), 1);
        ASSERT_TRUE(WaitFor([&] {
            const std::string text = ReadText(page);
            return !text.empty() && (pages.empty() || text != pages.back());
        }));
        pages.push_back(ReadText(page));
        EXPECT_TRUE(WaitFor([&] { return browser->GetReadyState() == CWebBrowser2::kComplete; }));
        EXPECT_EQ(browser->url().toLocalFile().toStdString(), page);
        // The car marker follows the movie along this clip's part of the drive.
        if (item == 0) {
            QString start;
            ASSERT_TRUE(WaitFor([&] { return !(start = CarMarker(*browser)).isEmpty(); }));
            EXPECT_TRUE(WaitFor([&] {
                const QString now = CarMarker(*browser);
                return !now.isEmpty() && now != start;
            })) << start.toStdString();
            EXPECT_TRUE(CarMarker(*browser).startsWith("22.5")) << CarMarker(*browser).toStdString();
        }
    }

    // After the last: the play timer stops, the movie stays open at its end, the row is idle.
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsTimerRunning(TIMER_PLAY); }, 30000));
    EXPECT_TRUE(program.Player().IsOpen());
    EXPECT_EQ(RowState(2), 0);

    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(std::filesystem::exists(page));
}

TEST_F(PlayThroughTest, TransportButtonsSliderMuteAndFullScreen) {
    Open(MakeDemoCard(dir, 12));
    CMoviePlayer& player = program.Player();

    Click(ControlId::kPauseButton); // Pause
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(RowState(0), 2);
    Click(ControlId::kPlayButton); // Play resumes
    EXPECT_TRUE(player.IsPlaying());

    // Seek: drag the progress slider's thumb to three quarters of the way.
    auto* progress = qobject_cast<CTipSlider*>(dialog.GetDlgItem(ControlId::kProgressSlider));
    ASSERT_EQ(progress->maximum(), 12);
    QTest::mousePress(progress, Qt::LeftButton, {}, QPoint(4, progress->height() / 2));
    QTest::mouseMove(progress, QPoint(progress->width() * 3 / 4, progress->height() / 2));
    QTest::mouseRelease(progress, Qt::LeftButton, {},
                        QPoint(progress->width() * 3 / 4, progress->height() / 2));
    EXPECT_TRUE(WaitFor([&] { return player.GetPosition() >= 7000; }));
    EXPECT_TRUE(WaitFor([&] { return !progress->TipText().isEmpty() && progress->TipText() != "0"; }));

    // Backward stepping runs back to the start and stops there.
    Click(ControlId::kBackwardPlayButton);
    EXPECT_FALSE(player.IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return player.GetPosition() == 0 && !dialog.IsTimerRunning(TIMER_REWIND); }));

    // Fast forward plays again, at twice the speed.
    Click(ControlId::kFastForwardButton);
    EXPECT_TRUE(player.IsPlaying());

    // Mute: the volume slider drops to 0 and comes back.
    auto* volume = qobject_cast<QSlider*>(dialog.GetDlgItem(ControlId::kVolumeSlider));
    Click(ControlId::kMuteButton);
    EXPECT_TRUE(player.IsMuted());
    EXPECT_EQ(volume->value(), 0);
    Click(ControlId::kMuteButton);
    EXPECT_FALSE(player.IsMuted());
    EXPECT_EQ(volume->value(), 100);

    // A double-click in the video area goes full screen; Escape comes back.
    const QPoint inVideo = dialog.VideoRect().center();
    // The click lands in the video's own native window, which hands it to the player window.
    QWidget* video = dialog.childAt(inVideo);
    ASSERT_NE(video, nullptr);
    QTest::mouseDClick(video, Qt::LeftButton, {}, video->mapFrom(&dialog, inVideo));
    ASSERT_TRUE(WaitFor([&] { return player.IsFullScreen(); }));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !player.IsFullScreen(); }));
    EXPECT_TRUE(player.IsOpen());

    // The list menu's Stop keeps the movie open at its start; Play resumes it.
    MessageArgs args;
    ASSERT_TRUE(player.IsPlaying());
    dialog.Dispatch(WindowMessage::Command, Notification::None, MenuCommand::kStop, args);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.IsOpen());
    Click(ControlId::kPlayButton);
    EXPECT_TRUE(player.IsPlaying());

    // Stop closes the movie and leaves no row current.
    Click(ControlId::kStopButton);
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(RowState(0), 0);
    EXPECT_TRUE(WaitFor([&] { return !dialog.IsTimerRunning(TIMER_PLAY); }));
}

TEST_F(PlayThroughTest, AListedMovieThatIsGoneStopsPlaybackInsteadOfLooping) {
    const std::string card = MakeDemoCard(dir, 2);
    Open(card);
    ASSERT_EQ(dialog.PlayList().GetCount(), 3);
    std::filesystem::remove(card + "/DCIM/100MEDIA/AMBA0002.MOV");
    // The engine reports the missing file in a message box; answer it.
    MessageBoxAnswerer answer(QMessageBox::Ok);
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsTimerRunning(TIMER_PLAY); }, 30000));
    EXPECT_EQ(dialog.PlayList().GetCurrentIndex(), 1);
}

} // namespace
