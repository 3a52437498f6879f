// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A camera's front (red) and rear (blue) movies of one moment in the real player window:
// key V cycles the layouts of the video area, a click on the small picture swaps the two,
// the choice is there again at the next start, and the rear's panel stands in for it
// before it started; Shift with Snapshot saves all channels side by side.
#include "app/ChannelView.h"
#include "app/PlayerAssembly.h"
#include "app/window/RovanaDlg.h"
#include "res/ControlIds.h"
#include "tests/app/window/ModalScript.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QScreen>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

bool MakeMovie(const std::string& path, const char* colour, int seconds, const char* size = "320x240") {
    const std::string command = std::string("ffmpeg -v error -y -f lavfi -i color=") + colour +
                                ":size=" + size + ":rate=25:duration=" + std::to_string(seconds) +
                                " -c:v libx264 -preset ultrafast -pix_fmt yuv420p '" + path + "'";
    return std::system(command.c_str()) == 0;
}

// What the video area (or, full screen, the screen) shows at a point given as fractions of
// its width and height: 'R' red, 'B' blue, 'P' the grey panel, '?' anything else.
char ColourAt(CRovanaDlg& dialog, double fx, double fy, bool fullScreen) {
    const QRect area =
        fullScreen ? dialog.screen()->geometry()
                   : QRect(dialog.mapToGlobal(dialog.VideoRect().topLeft()), dialog.VideoRect().size());
    const QPoint at(area.left() + static_cast<int>(area.width() * fx),
                    area.top() + static_cast<int>(area.height() * fy));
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
std::string Picture(CRovanaDlg& dialog, bool fullScreen = false) {
    SettleEvents();
    WaitFor([] { return false; }, 300);
    std::string seen;
    for (auto [fx, fy] : {std::pair{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}, {0.3, 0.5}})
        seen += ColourAt(dialog, fx, fy, fullScreen);
    return seen;
}

// The colour in the middle of the frame Snapshot and Print would take.
char MiddleOfFrame(CMoviePlayer& player) {
    std::int32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> dib = player.CaptureLargeFrame(&size);
    if (!dib || size < 40)
        return '?';
    std::int32_t width = 0, height = 0;
    std::uint16_t bits = 0;
    std::memcpy(&width, dib.get() + 4, 4);
    std::memcpy(&height, dib.get() + 8, 4);
    std::memcpy(&bits, dib.get() + 14, 2);
    const std::int64_t stride = (static_cast<std::int64_t>(width) * (bits / 8) + 3) / 4 * 4;
    const std::int64_t at = 40 + stride * (std::abs(height) / 2) + (width / 2) * (bits / 8);
    if (bits < 24 || at + 3 > size)
        return '?';
    const std::uint8_t blue = dib[at], red = dib[at + 2];
    return blue > 180 && red < 80 ? 'B' : red > 180 && blue < 80 ? 'R' : '?';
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
        EXPECT_EQ(MiddleOfFrame(player), 'R');

        // A click on the small picture swaps the two; one on the large does nothing.
        const QRect area = dialog.VideoRect();
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                          area.topLeft() + QPoint(area.width() / 4, area.height() / 4));
        EXPECT_EQ(Picture(dialog), "RRRBR");
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                          area.topLeft() + QPoint(area.width() * 7 / 8, area.height() * 7 / 8));
        EXPECT_EQ(Picture(dialog), "BBBRB") << "the rear large, the front small";
        // Snapshot and Print take the picture shown large: now the rear's.
        EXPECT_EQ(MiddleOfFrame(player), 'B');

        // Full screen keeps the layout at the screen's size, and V works there too.
        Press(dialog, Qt::Key_F);
        EXPECT_EQ(Picture(dialog, true), "BBBRB") << "full screen";
        QTest::keyClick(QApplication::focusWindow(), Qt::Key_V);
        EXPECT_EQ(Picture(dialog, true), "BRBRB") << "side by side, the rear on the left, full screen";
        QTest::keyClick(QApplication::focusWindow(), Qt::Key_Escape);
        EXPECT_EQ(Picture(dialog), "BRBRB") << "back in the window";
        Press(dialog, Qt::Key_V);
        Press(dialog, Qt::Key_V);
        Press(dialog, Qt::Key_V);
        EXPECT_EQ(Picture(dialog), "BBBRB") << "round again to picture in picture, swapped";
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

// A drive whose rear clip is missing for one minute: that clip shows the rear's panel in
// the rear's place, and the rear comes back in step with the next clip.
TEST(ChannelLayoutWindow, ARearClipMissingInTheMiddleOfADriveShowsThePanel) {
    TempDir dir;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir.path() / "config").string()));
    SaveChannelView({ChannelView::PictureInPicture, false});
    const std::string card = (dir.path() / "Movie").string();
    std::filesystem::create_directories(card);
    std::vector<std::string> files;
    for (const char* name : {"20240101_120000_F", "20240101_120000_R", "20240101_120100_F",
                             "20240101_120200_F", "20240101_120200_R"}) {
        files.push_back(card + "/" + name + ".MP4");
        ASSERT_TRUE(MakeMovie(files.back(), name[16] == 'F' ? "red" : "blue", 20));
    }
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
    dialog.SetStartupMovies(files);
    ASSERT_TRUE(ShowWindow(dialog));
    dialog.activateWindow();
    CMoviePlayer& player = program.Player();
    ASSERT_EQ(dialog.PlayList().GetCount(), 3);
    ASSERT_TRUE(WaitFor([&] { return player.GetChannelCount() == 1 && player.GetPosition() > 500; }));
    EXPECT_EQ(Picture(dialog), "RRRBR") << "the first minute with its rear";
    Press(dialog, Qt::Key_PageDown);
    ASSERT_TRUE(
        WaitFor([&] { return dialog.PlayList().GetCurrentIndex() == 1 && player.GetPosition() > 500; }));
    EXPECT_EQ(Picture(dialog), "RRRPR") << "no rear clip for the second minute: the panel";
    Press(dialog, Qt::Key_PageDown);
    ASSERT_TRUE(
        WaitFor([&] { return dialog.PlayList().GetCurrentIndex() == 2 && player.GetPosition() > 500; }));
    EXPECT_EQ(Picture(dialog), "RRRBR") << "the rear back for the third";
    EXPECT_NEAR(player.GetChannelPosition(0), player.GetPosition(), 100) << "and in step";
}

// Shift with a click on Snapshot saves the front and the rear side by side in one bitmap,
// the rear's smaller picture scaled to the front's height.
TEST(ChannelLayoutWindow, ShiftSnapshotSavesAllChannelsSideBySide) {
    TempDir dir;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir.path() / "config").string()));
    SaveChannelView({ChannelView::PictureInPicture, false});
    const std::string front = (dir.path() / "20240101_120000_F.MP4").string();
    const std::string rear = (dir.path() / "20240101_120000_R.MP4").string();
    ASSERT_TRUE(MakeMovie(front, "red", 10));
    ASSERT_TRUE(MakeMovie(rear, "blue", 10, "160x120"));
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
    dialog.SetStartupMovies({front, rear});
    ASSERT_TRUE(ShowWindow(dialog));
    CMoviePlayer& player = program.Player();
    ASSERT_TRUE(WaitFor([&] { return player.GetChannelCount() == 1 && player.GetPosition() > 500; }));
    ASSERT_EQ(Picture(dialog), "RRRBR");

    const QString saved = QString::fromStdString((dir.path() / "both.bmp").string());
    ModalScript script({[&](QWidget* d) { TypeFileName(d, saved); }});
    QTest::mouseClick(dialog.GetDlgItem(ControlId::kSnapshotButton), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(script.done());
    const QImage image(saved);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 240));
    for (const auto& [x, red] : {std::pair{0, true}, {310, true}, {330, false}, {639, false}}) {
        const QColor c = image.pixelColor(x, 120);
        EXPECT_GT(red ? c.red() : c.blue(), 180) << "at " << x;
        EXPECT_LT(red ? c.blue() : c.red(), 80) << "at " << x;
    }
}

} // namespace
