// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player window's keys, pressed for real through the window system: each reaches the
// handler of its button or slider, wherever the focus is in the window; a key typed into a
// text field or a dialog stays there; and on the real player each does what it says.
#include "app/PlayerAssembly.h"
#include "app/window/PlayerShortcuts.h"

#include "app/playlist/view/PlayListCtrl.h"
#include "app/playlist/view/PlayListRows.h"
#include "app/window/RovanaDlg.h"
#include "res/ControlIds.h"
#include "tests//app/window/ModalScript.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TestClips.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A key as the X server delivers it to the window: to the focused control, through every
// filter on the way.
void Press(CRovanaDlg& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(dialog.windowHandle(), key, modifiers);
}

// The window with the handlers the keys reach replaced by a note of their name.
class NotingDlg final : public CRovanaDlg {
public:
    std::vector<std::string> noted;

protected:
    void Note(std::string name) { noted.push_back(std::move(name)); }
    void OnOpenFile() override { Note("OnOpenFile"); }
    void OnPlay() override { Note("OnPlay"); }
    void OnHScroll(int id) override { Note("OnHScroll:" + std::to_string(id)); }
    void OnNextItem() override { Note("OnNextItem"); }
    void OnPreviousItem() override { Note("OnPreviousItem"); }
    void OnFileSave() override { Note("OnFileSave"); }
    void OnMute() override { Note("OnMute"); }
    void OnSnapshot() override { Note("OnSnapshot"); }
    void OnPrintImage() override { Note("OnPrintImage"); }
    void OnLButtonDblClk(unsigned, QPoint point) override {
        Note(VideoRect().contains(point) ? "OnLButtonDblClk:video" : "OnLButtonDblClk:elsewhere");
    }
};

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* handler;
    int progress; // the progress slider (range 0..1000 before any movie) after the key
    int volume;   // the volume slider after the key
};

TEST(PlayerShortcuts, EachKeyReachesTheHandlerOfItsControl) {
    CPlayerAssembly program{std::make_unique<NotingDlg>()};
    auto& dialog = static_cast<NotingDlg&>(program.Window());
    ASSERT_TRUE(ShowWindow(dialog));
    dialog.activateWindow();
    auto* list = qobject_cast<CPlayListCtrl*>(dialog.GetDlgItem(ControlId::kPlayList));
    dialog.PlayList().AddItem("/clips/AMBA0001.MOV");
    dialog.PlayList().AddItem("/clips/AMBA0002.MOV");

    const KeyCase cases[] = {
        {Qt::Key_Space, Qt::NoModifier, "OnPlay", 0, 100},
        {Qt::Key_Right, Qt::NoModifier, "OnHScroll:1039", 5, 100},
        {Qt::Key_Right, Qt::ShiftModifier, "OnHScroll:1039", 65, 100},
        {Qt::Key_Left, Qt::NoModifier, "OnHScroll:1039", 60, 100},
        {Qt::Key_Left, Qt::ShiftModifier, "OnHScroll:1039", 0, 100},
        {Qt::Key_Left, Qt::NoModifier, "OnHScroll:1039", 0, 100}, // stops at the start
        {Qt::Key_Down, Qt::NoModifier, "OnHScroll:1012", 0, 95},
        {Qt::Key_Up, Qt::NoModifier, "OnHScroll:1012", 0, 100},
        {Qt::Key_Up, Qt::NoModifier, "OnHScroll:1012", 0, 100}, // stops at the top
        {Qt::Key_M, Qt::NoModifier, "OnMute", 0, 100},
        {Qt::Key_F, Qt::NoModifier, "OnLButtonDblClk:video", 0, 100},
        {Qt::Key_O, Qt::ControlModifier, "OnOpenFile", 0, 100},
        {Qt::Key_S, Qt::ControlModifier, "OnFileSave", 0, 100},
        {Qt::Key_P, Qt::ControlModifier, "OnPrintImage", 0, 100},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "OnSnapshot", 0, 100},
        {Qt::Key_PageUp, Qt::NoModifier, "OnPreviousItem", 0, 100},
        {Qt::Key_PageDown, Qt::NoModifier, "OnNextItem", 0, 100},
    };
    // Wherever the focus is in the window: the window itself, the playlist (whose own
    // answer to the arrows and Page keys would move its current row), the volume slider.
    for (QWidget* focus :
         {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(list), dialog.GetDlgItem(ControlId::kVolumeSlider)}) {
        focus->setFocus();
        ASSERT_EQ(dialog.focusWidget(), focus);
        list->setCurrentIndex(list->rows()->index(0, 1));
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(focus->metaObject()->className() + std::string(" ") +
                         QKeySequence(c.key | c.modifiers).toString().toStdString());
            dialog.noted.clear();
            Press(dialog, c.key, c.modifiers);
            EXPECT_EQ(dialog.noted, std::vector<std::string>{c.handler});
            EXPECT_EQ(dialog.ControlPorts().GetSliderPos(PlaybackSlider::Progress), c.progress);
            EXPECT_EQ(dialog.ControlPorts().GetSliderPos(PlaybackSlider::Volume), c.volume);
        }
        EXPECT_EQ(list->currentIndex().row(), 0);
    }

    // Other keys and other modifiers are not the player's.
    dialog.setFocus();
    dialog.noted.clear();
    using Chord = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    for (auto [key, modifiers] : {Chord{Qt::Key_M, Qt::ControlModifier}, Chord{Qt::Key_F, Qt::AltModifier},
                                  Chord{Qt::Key_O, Qt::AltModifier}, Chord{Qt::Key_S, Qt::NoModifier}})
        Press(dialog, key, modifiers);
    EXPECT_TRUE(dialog.noted.empty()) << ::testing::PrintToString(dialog.noted);
}

// Keys typed into a text field belong to it: an editor opened in the playlist's row, and a
// field in a dialog over the window.
TEST(PlayerShortcuts, KeysTypedIntoAFieldStayThere) {
    CPlayerAssembly program{std::make_unique<NotingDlg>()};
    auto& dialog = static_cast<NotingDlg&>(program.Window());
    ASSERT_TRUE(ShowWindow(dialog));
    auto* list = qobject_cast<CPlayListCtrl*>(dialog.GetDlgItem(ControlId::kPlayList));
    dialog.PlayList().AddItem("/clips/AMBA0001.MOV");
    const QModelIndex row = list->rows()->index(0, 2);

    QLineEdit inRow;
    list->setIndexWidget(row, &inRow);
    QDialog box(&dialog);
    auto* inBox = new QLineEdit(&box);
    for (QLineEdit* field : {&inRow, inBox}) {
        field->window()->show();
        field->window()->activateWindow();
        field->setFocus();
        ASSERT_EQ(field->window()->focusWidget(), field);
        dialog.noted.clear();
        for (Qt::Key key : {Qt::Key_M, Qt::Key_F, Qt::Key_Space, Qt::Key_Left, Qt::Key_Up})
            QTest::keyClick(field->window()->windowHandle(), key);
        QTest::keyClick(field->window()->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(field->text().toStdString(), "mf ");
        EXPECT_TRUE(dialog.noted.empty()) << ::testing::PrintToString(dialog.noted);
    }
    list->setIndexWidget(row, nullptr);
}

// A clip long enough to seek in, and a second one to move on to.
const TestClip kLong = {"keys-long.mp4",
                        "-f lavfi -i testsrc=size=160x120:rate=15 -f lavfi -i sine=frequency=220 -t 20 "
                        "-c:v libx264 -pix_fmt yuv420p -c:a aac",
                        160, 120};
const TestClip kNext = {"keys-next.mp4",
                        "-f lavfi -i testsrc=size=160x120:rate=15 -t 20 -c:v libx264 -pix_fmt yuv420p", 160,
                        120};

// On the real player with real clips: each key does what its button or slider does.
TEST(PlayerShortcuts, KeysDriveTheRealPlayer) {
    const std::string first = TestClips::Path(kLong), second = TestClips::Path(kNext);
    ASSERT_FALSE(first.empty() || second.empty());
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
    dialog.SetStartupMovies({first, second});
    ASSERT_TRUE(ShowWindow(dialog));
    dialog.activateWindow();
    CMoviePlayer& player = program.Player();
    ASSERT_TRUE(WaitFor([&] { return player.IsPlaying(); }));
    auto* list = qobject_cast<CPlayListCtrl*>(dialog.GetDlgItem(ControlId::kPlayList));
    list->setFocus(); // the keys reach the window from the playlist too

    // Space: the Play button, pause and play again.
    Press(dialog, Qt::Key_Space);
    EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
    // While paused, File Save does nothing: no dialog opens.
    {
        ModalScript script;
        Press(dialog, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(script.seen(), 0);
    }
    Press(dialog, Qt::Key_Space);
    EXPECT_TRUE(WaitFor([&] { return player.IsPlaying(); }));

    // Right seeks 5 s on, Shift+Right 60 s (to the end of the slider), Left 5 s back.
    Press(dialog, Qt::Key_Right);
    EXPECT_TRUE(WaitFor([&] { return player.GetPosition() >= 5000; })) << player.GetPosition();
    EXPECT_LT(player.GetPosition(), 9000);
    Press(dialog, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(WaitFor([&] { return player.GetPosition() < 3000; })) << player.GetPosition();

    // Down and Up: the volume slider by 5, and the movie's volume with it; M mutes.
    Press(dialog, Qt::Key_Down);
    EXPECT_EQ(dialog.ControlPorts().GetSliderPos(PlaybackSlider::Volume), 95);
    EXPECT_TRUE(WaitFor([&] { return player.GetVolume() == 95; })) << player.GetVolume();
    Press(dialog, Qt::Key_M);
    EXPECT_TRUE(player.IsMuted());
    EXPECT_EQ(dialog.ControlPorts().GetSliderPos(PlaybackSlider::Volume), 0);
    Press(dialog, Qt::Key_M);
    EXPECT_FALSE(player.IsMuted());
    EXPECT_EQ(dialog.ControlPorts().GetSliderPos(PlaybackSlider::Volume), 95);

    // F: full screen in and out; Escape still leaves it.
    Press(dialog, Qt::Key_F);
    EXPECT_TRUE(player.IsFullScreen());
    Press(dialog, Qt::Key_F);
    EXPECT_FALSE(player.IsFullScreen());
    Press(dialog, Qt::Key_F);
    ASSERT_TRUE(player.IsFullScreen());
    Press(dialog, Qt::Key_Escape);
    EXPECT_FALSE(player.IsFullScreen());
    EXPECT_TRUE(player.IsOpen());

    // The commands with a dialog: Open File, File Save while playing, Snapshot.
    using Chord = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    for (auto [key, modifiers] :
         {Chord{Qt::Key_O, Qt::ControlModifier}, Chord{Qt::Key_S, Qt::ControlModifier},
          Chord{Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier}}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        ModalScript script; // closes the dialog it sees
        Press(dialog, key, modifiers);
        EXPECT_EQ(script.seen(), 1);
    }

    // Page Down: the next movie; Page Up: back to the start of this one.
    Press(dialog, Qt::Key_PageDown);
    EXPECT_TRUE(WaitFor([&] { return dialog.PlayList().GetCurrentIndex() == 1 && player.IsPlaying(); }));
    EXPECT_TRUE(WaitFor([&] { return player.GetPosition() >= 1500; }));
    Press(dialog, Qt::Key_PageUp);
    EXPECT_LT(player.GetPosition(), 1000);
    EXPECT_EQ(dialog.PlayList().GetCurrentIndex(), 1);
}

// The manual page lists every key of the window, as the About box does.
TEST(PlayerShortcuts, TheManualPageListsEveryKey) {
    QFile page(QStringLiteral(ROVANA_SOURCE_DIR "/man/rovana.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    const QStringList rows = PlayerKeyList();
    EXPECT_EQ(rows.size(), 19);
    for (const QString& row : rows)
        for (const QString& key : row.section(QLatin1Char('\t'), 0, 0).split(QStringLiteral(", ")))
            EXPECT_TRUE(text.contains(key)) << key.toStdString();
}

} // namespace
