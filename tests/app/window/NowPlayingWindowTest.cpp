// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows of the movie it plays, on a demo card played by the real engine:
// the play time and the title, the progress slider under the user's clicks and at the
// movie's end, the mute button's image, the playlist following the playing row, and full
// screen by double-clicks on the video.
#include "app/PlayerAssembly.h"
#include "app/playback/PlaybackControl.h"
#include "app/playlist/view/PlayListCtrl.h"
#include "app/playlist/view/PlayListRows.h"
#include "app/window/NowPlaying.h"
#include "app/window/RovanaDlg.h"
#include "app/window/TipSlider.h"
#include "res/BitmapResources.h"
#include "res/ControlIds.h"
#include "tests/app/window/DemoCard.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(NowPlayingText, PlayTimeAndTitle) {
    const struct {
        int elapsed, total;
        const char* text;
    } times[] = {
        {0, 8, "00:00 / 00:08"},
        {72, 180, "01:12 / 03:00"},
        {3599, 3725, "0:59:59 / 1:02:05"}, // an hour or longer: hours on both halves
        {-1, 0, "00:00 / 00:00"},
    };
    for (const auto& t : times)
        EXPECT_EQ(PlayTimeText(t.elapsed, t.total), t.text) << t.elapsed << " " << t.total;

    EXPECT_EQ(MovieWindowTitle("/media/card/DCIM/100MEDIA/AMBA0003.MOV"), "AMBA0003.MOV - Rovana");
    EXPECT_EQ(MovieWindowTitle("/media/card/"), "Rovana");
}

class NowPlayingTest : public ::testing::Test {
protected:
    // One demo card of 8-second clips for every case.
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_card = MakeDemoCard(*s_dir, 8);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static std::string Movie(int n) { return s_card + "/DCIM/100MEDIA/AMBA000" + std::to_string(n) + ".MOV"; }

    void Play(std::vector<std::string> movies) {
        ASSERT_FALSE(s_card.empty());
        dialog.SetStartupMovies(std::move(movies));
        ASSERT_TRUE(ShowWindow(dialog));
        ASSERT_TRUE(WaitFor([&] { return program.Player().IsPlaying(); }));
    }
    QString Time() const { return dialog.PlayTimeLabel()->text(); }
    CTipSlider* Progress() const {
        return qobject_cast<CTipSlider*>(dialog.GetDlgItem(ControlId::kProgressSlider));
    }
    CPlayListCtrl* List() const {
        return qobject_cast<CPlayListCtrl*>(dialog.GetDlgItem(ControlId::kPlayList));
    }
    QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id)); }
    // The point at share of the progress slider's length, on its groove.
    QPoint OnGroove(double share) const {
        return QPoint(int(Progress()->width() * share), Progress()->height() / 2);
    }

    static TempDir* s_dir;
    static std::string s_card;
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
};

TempDir* NowPlayingTest::s_dir = nullptr;
std::string NowPlayingTest::s_card;

TEST_F(NowPlayingTest, TimeAndTitleFollowTheMovieAndTheSliderJumpsToAClickAndReachesTheEnd) {
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    Play({Movie(3)});
    CMoviePlayer& player = program.Player();
    EXPECT_EQ(dialog.windowTitle(), "AMBA0003.MOV - Rovana");

    // The time moves on while playing and reads the movie's length.
    const QRegularExpression shape("^00:0[0-8] / 00:08$");
    EXPECT_TRUE(shape.match(Time()).hasMatch()) << Time().toStdString();
    const QString first = Time();
    EXPECT_TRUE(WaitFor([&] { return Time() != first && shape.match(Time()).hasMatch(); }, 5000))
        << first.toStdString() << " -> " << Time().toStdString();
    EXPECT_TRUE(dialog.PlayTimeLabel()->isVisible());
    EXPECT_TRUE(dialog.rect().contains(dialog.PlayTimeLabel()->geometry()));

    // A press on the groove at a quarter takes the thumb there, and moving on drags it: the
    // movie goes where the thumb is let go.
    QTest::mouseClick(Button(ControlId::kPauseButton), Qt::LeftButton);
    QTest::mousePress(Progress(), Qt::LeftButton, {}, OnGroove(0.25));
    EXPECT_EQ(Progress()->sliderPosition(), 2);
    QTest::mouseMove(Progress(), OnGroove(0.5));
    QTest::mouseRelease(Progress(), Qt::LeftButton, {}, OnGroove(0.5));
    EXPECT_TRUE(WaitFor([&] { return std::abs(player.GetPosition() - 4000) <= 600; }, 5000))
        << player.GetPosition();
    EXPECT_EQ(Time(), "00:04 / 00:08");

    // A click on the groove at three quarters: the movie goes there.
    QTest::mouseClick(Progress(), Qt::LeftButton, {}, OnGroove(0.75));
    EXPECT_EQ(Progress()->value(), 6);
    EXPECT_TRUE(WaitFor([&] { return std::abs(player.GetPosition() - 6000) <= 600; }, 5000))
        << player.GetPosition();
    EXPECT_EQ(Time(), "00:06 / 00:08");

    // Played to its end, the thumb stands at the slider's end.
    QTest::mouseClick(Button(ControlId::kPlayButton), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsTimerRunning(TIMER_PLAY); }, 15000));
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(Progress()->value(), Progress()->maximum());
    EXPECT_EQ(Progress()->maximum(), 8);
    EXPECT_EQ(Time(), "00:08 / 00:08");
    EXPECT_EQ(dialog.windowTitle(), "AMBA0003.MOV - Rovana");

    // Stopped: nothing is playing, and neither the title nor the time says otherwise.
    QTest::mouseClick(Button(ControlId::kStopButton), Qt::LeftButton);
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    EXPECT_TRUE(Time().isEmpty());
}

// How far apart two pictures of one size are: the mean difference of their channels.
double Difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

TEST_F(NowPlayingTest, TheMuteButtonShowsWhetherTheSoundIsOn) {
    ProgramMuteState() = {};
    ASSERT_TRUE(ShowWindow(dialog));
    QAbstractButton* mute = Button(ControlId::kMuteButton);
    const auto looks = [&] {
        mute->repaint();
        return mute->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The button's artwork for each state, stretched to the button: a speaker with sound
    // and a crossed speaker. The pointer may light either, so the glyph tells them apart.
    const auto art = [&](int id) {
        return QImage(BitmapResourcePath(id)).scaled(mute->size()).convertToFormat(QImage::Format_RGB32);
    };
    const QImage soundArt = art(154), mutedArt = art(156);
    ASSERT_FALSE(soundArt.isNull());
    const auto showsSound = [&](const QImage& shown) {
        return Difference(shown, soundArt) < Difference(shown, mutedArt);
    };

    const QImage soundOn = looks();
    EXPECT_TRUE(showsSound(soundOn));
    QTest::mouseClick(mute, Qt::LeftButton);
    ASSERT_TRUE(ProgramMuteState().m_bMuted);
    const QImage muted = looks();
    EXPECT_NE(muted, soundOn);
    EXPECT_FALSE(showsSound(muted));
    QTest::mouseClick(mute, Qt::LeftButton);
    ASSERT_FALSE(ProgramMuteState().m_bMuted);
    EXPECT_TRUE(showsSound(looks()));
}

// On a machine without a sound device the movie plays silently; the mute button's tooltip
// says why, so that the silence is not taken for a muted player.
TEST_F(NowPlayingTest, WithoutASoundDeviceTheMuteButtonSaysWhy) {
    if (qEnvironmentVariableIsSet("PULSE_SERVER") || QFile::exists("/proc/asound/cards"))
        GTEST_SKIP() << "this machine may have a sound device";
    Play({Movie(1)});
    QAbstractButton* mute = Button(ControlId::kMuteButton);
    EXPECT_TRUE(WaitFor([&] { return mute->toolTip().startsWith("Mute (no sound: "); }))
        << mute->toolTip().toStdString();
}

TEST_F(NowPlayingTest, TheListScrollsToThePlayingRowAndKeepsItsRowsEven) {
    // A long list: the card's movies over and over, the one to play far down.
    ASSERT_FALSE(s_card.empty());
    for (int row = 0; row < 60; ++row)
        dialog.PlayList().AddItem(Movie(row % 3 + 1));
    ASSERT_TRUE(ShowWindow(dialog));
    CPlayListCtrl* list = List();
    const auto inSight = [&](int row) {
        return list->viewport()->rect().contains(list->visualRect(list->rows()->index(row, 0)));
    };
    ASSERT_TRUE(inSight(0));
    ASSERT_FALSE(inSight(45));

    ASSERT_TRUE(program.Playback().OpenAndPlay(dialog.PlayList().SelectItem(45)));
    EXPECT_TRUE(inSight(45));
    // Back at the top, the user looks elsewhere; the next item brings the list along again.
    list->verticalScrollBar()->setValue(0);
    ASSERT_FALSE(inSight(46));
    QTest::mouseClick(Button(ControlId::kNextItemButton), Qt::LeftButton);
    ASSERT_EQ(dialog.PlayList().GetCurrentIndex(), 46);
    EXPECT_TRUE(inSight(46));

    // The rows keep one height whether the first row plays or not, and it is enough for
    // the playing row's image.
    const auto height = [&](int row) { return list->visualRect(list->rows()->index(row, 0)).height(); };
    const int whileFarDown = height(46);
    EXPECT_LE(list->sizeHintForRow(46), whileFarDown);
    ASSERT_TRUE(program.Playback().OpenAndPlay(dialog.PlayList().SelectItem(0)));
    EXPECT_TRUE(inSight(0));
    EXPECT_EQ(height(0), whileFarDown);
    EXPECT_EQ(height(1), whileFarDown);
}

TEST_F(NowPlayingTest, ADoubleClickOnTheVideoGoesFullScreenAndAnotherComesBack) {
    Play({Movie(1)});
    CMoviePlayer& player = program.Player();
    QWidget* video = dialog.childAt(dialog.VideoRect().center());
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->windowHandle()); // the video's own native window takes the clicks

    // Clicks go through the window system's queue, with their times, as the X server's do.
    // A single click first: it leaves the window as it is, and the double-click that
    // follows comes well after any press the pointer made before.
    QTest::mouseClick(video->windowHandle(), Qt::LeftButton, {}, video->rect().center());
    ASSERT_TRUE(SettleEvents());
    EXPECT_FALSE(player.IsFullScreen());
    QTest::mouseDClick(video->windowHandle(), Qt::LeftButton, {}, video->rect().center());
    ASSERT_TRUE(WaitFor([&] { return player.IsFullScreen(); }));
    // The picture now covers the screen in a window of its own; a double-click there returns.
    QWidget* whole = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == video->objectName())
                whole = top;
        return whole != nullptr && QTest::qWaitForWindowExposed(whole, 100);
    }));
    EXPECT_EQ(whole->geometry(), dialog.screen()->geometry());
    QTest::mouseDClick(whole->windowHandle(), Qt::LeftButton, {}, whole->rect().center());
    EXPECT_TRUE(WaitFor([&] { return !player.IsFullScreen(); }));
    EXPECT_TRUE(player.IsPlaying());

    // And once more, on the video in the window again.
    QTest::mouseDClick(video->windowHandle(), Qt::LeftButton, {}, video->rect().center());
    EXPECT_TRUE(WaitFor([&] { return player.IsFullScreen(); }));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !player.IsFullScreen(); }));
}

} // namespace
