// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player window on a movie as large as a camera's, driven by the keys and the buttons a
// driver uses: after each, what the window shows holds still when paused and moves on at
// the right pace when playing.
#include "app/PlayerAssembly.h"
#include "app/window/RovanaDlg.h"
#include "res/ControlIds.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/media/gst/CameraMovies.h"

#include <QAbstractButton>

#include <gtest/gtest.h>
#include <string>

namespace {

void Press(CRovanaDlg& dialog, Qt::Key key) {
    QTest::keyClick(dialog.windowHandle(), key);
}

void Idle(int ms) {
    WaitFor([] { return false; }, ms);
}

TEST(CameraMovieWindow, KeysAndButtonsPauseAndPlayOnAsTheySay) {
    const std::string movie = TestClips::CameraMovie(camera_movies::kFullHdH264Aac);
    ASSERT_FALSE(movie.empty());
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
    dialog.SetStartupMovies({movie});
    ASSERT_TRUE(ShowWindow(dialog));
    dialog.activateWindow();
    CMoviePlayer& player = program.Player();
    ASSERT_TRUE(WaitFor([&] { return player.GetPosition() > 1500; }));

    // Paused: the position stands for a second once a seek or step has settled.
    const auto holds = [&](const char* after) {
        Idle(400);
        const std::int64_t from = player.GetPosition();
        Idle(1000);
        EXPECT_EQ(player.GetPosition(), from) << "moves on after " << after;
        EXPECT_FALSE(player.IsPlaying()) << after;
    };
    // Playing: it moves on at the rate once playing has resumed.
    const auto playsOn = [&](const char* after, double rate) {
        EXPECT_TRUE(player.IsPlaying()) << after;
        const std::int64_t start = player.GetPosition();
        ASSERT_TRUE(WaitFor([&] { return player.GetPosition() > start; }, 3000)) << "frozen after " << after;
        const std::int64_t from = player.GetPosition();
        Idle(1000);
        const double advanced = static_cast<double>(player.GetPosition() - from);
        EXPECT_GT(advanced, 600 * rate) << after;
        EXPECT_LT(advanced, 1500 * rate) << after;
    };
    const auto click = [&](int id) {
        auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    };

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Press(dialog, Qt::Key_Space);
        holds("Space");
        Press(dialog, Qt::Key_Space);
        playsOn("Space again", 1.0);
    }
    const std::int64_t beforeSeek = player.GetPosition();
    Press(dialog, Qt::Key_Right);
    EXPECT_TRUE(WaitFor([&] { return player.GetPosition() >= beforeSeek + 4000; }, 5000));
    playsOn("Right", 1.0);
    Press(dialog, Qt::Key_Period);
    holds("a step forward");
    Press(dialog, Qt::Key_Comma);
    holds("a step back");
    Press(dialog, Qt::Key_Space);
    playsOn("Space after the steps", 1.0);

    click(ControlId::kPauseButton);
    holds("the Pause button");
    click(ControlId::kPlayButton);
    playsOn("the Play button", 1.0);
    click(ControlId::kFastForwardButton);
    playsOn("the Fast Forward button", 2.0);
    click(ControlId::kPauseButton);
    holds("the Pause button at double speed");
    click(ControlId::kPlayButton);
    playsOn("the Play button after double speed", 1.0);
}

} // namespace
