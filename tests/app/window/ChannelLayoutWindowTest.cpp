// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A camera's front (red) and rear (blue) movies of one moment in the real player window:
// key V cycles the layouts of the video area, a click on the small picture swaps the two,
// the choice is there again at the next start, and the rear's panel stands in for it
// before it started.
#include "app/PlayerAssembly.h"
#include "app/window/RovanaDlg.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QScreen>

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

bool MakeMovie(const std::string& path, const char* colour, int seconds) {
    const std::string command = std::string("ffmpeg -v error -y -f lavfi -i color=") + colour +
                                ":size=320x240:rate=25:duration=" + std::to_string(seconds) +
                                " -c:v libx264 -preset ultrafast -pix_fmt yuv420p '" + path + "'";
    return std::system(command.c_str()) == 0;
}

// What the video area shows at a point given as fractions of its width and height: 'R'
// red, 'B' blue, 'P' the grey panel, '?' anything else.
char ColourAt(CRovanaDlg& dialog, double fx, double fy) {
    const QRect area = dialog.VideoRect();
    const QPoint at = dialog.mapToGlobal(QPoint(area.left() + static_cast<int>(area.width() * fx),
                                                area.top() + static_cast<int>(area.height() * fy)));
    const QImage image = dialog.screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    const QColor c = image.pixelColor(0, 0);
    if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
        return 'R';
    if (c.blue() > 180 && c.red() < 80 && c.green() < 80)
        return 'B';
    if (std::abs(c.red() - 0x20) < 8 && std::abs(c.green() - 0x20) < 8 && std::abs(c.blue() - 0x20) < 8)
        return 'P';
    return '?';
}

// The four corners' inner points and the middle: top left, top right, bottom left,
// bottom right, middle.
std::string Picture(CRovanaDlg& dialog) {
    SettleEvents();
    WaitFor([] { return false; }, 300);
    std::string seen;
    for (auto [fx, fy] : {std::pair{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}, {0.3, 0.5}})
        seen += ColourAt(dialog, fx, fy);
    return seen;
}

void Press(CRovanaDlg& dialog, Qt::Key key) {
    QTest::keyClick(dialog.windowHandle(), key);
}

TEST(ChannelLayoutWindow, VCyclesTheLayoutsAClickSwapsAndTheChoiceIsKept) {
    TempDir dir;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir.path() / "config").string()));
    const std::string front = (dir.path() / "20240101_120000_F.MP4").string();
    const std::string rear = (dir.path() / "20240101_120002_R.MP4").string();
    ASSERT_TRUE(MakeMovie(front, "red", 30));
    ASSERT_TRUE(MakeMovie(rear, "blue", 28));
    {
        CPlayerAssembly program;
        CRovanaDlg& dialog = program.Window();
        dialog.SetStartupMovies({front, rear});
        ASSERT_TRUE(ShowWindow(dialog));
        dialog.activateWindow();
        CMoviePlayer& player = program.Player();
        ASSERT_TRUE(WaitFor([&] { return player.GetChannelCount() == 1 && player.GetPosition() > 300; }));
        // Before the rear started: its panel in the corner.
        EXPECT_EQ(Picture(dialog), "RRRPR") << "the rear's panel until it starts";
        ASSERT_TRUE(WaitFor([&] { return player.GetPosition() > 2600; }));
        EXPECT_EQ(Picture(dialog), "RRRBR") << "picture in picture: the rear a quarter in the corner";
        Press(dialog, Qt::Key_V);
        EXPECT_EQ(Picture(dialog), "RBRBR") << "side by side";
        Press(dialog, Qt::Key_V);
        EXPECT_EQ(Picture(dialog), "RRRRR") << "the front alone";
        Press(dialog, Qt::Key_V);
        EXPECT_EQ(Picture(dialog), "BBBBB") << "the rear alone";
        Press(dialog, Qt::Key_V);
        EXPECT_EQ(Picture(dialog), "RRRBR") << "back to picture in picture";

        // A click on the small picture swaps the two; one on the large does nothing.
        const QRect area = dialog.VideoRect();
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                          area.topLeft() + QPoint(area.width() / 4, area.height() / 4));
        EXPECT_EQ(Picture(dialog), "RRRBR");
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                          area.topLeft() + QPoint(area.width() * 7 / 8, area.height() * 7 / 8));
        EXPECT_EQ(Picture(dialog), "BBBRB") << "the rear large, the front small";
        dialog.close();
    }
    // The next start shows the channels as they were left.
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
    dialog.SetStartupMovies({front, rear});
    ASSERT_TRUE(ShowWindow(dialog));
    CMoviePlayer& player = program.Player();
    ASSERT_TRUE(WaitFor([&] { return player.GetChannelCount() == 1 && player.GetPosition() > 2600; }));
    EXPECT_EQ(Picture(dialog), "BBBRB");
}

} // namespace
