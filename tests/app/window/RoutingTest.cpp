// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every event of the player window reaches the handler its message table names: real
// clicks, drags, key presses, drops and menu choices on the real window.
#include "app/playlist/view/PlayListCtrl.h"
#include "app/window/RovanaDlg.h"
#include "controls/SkinButton.h"
#include "res/ControlIds.h"
#include "res/Menus.h"
#include "tests/app/window/WindowDriver.h"

#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace ControlId;

// The window with every handler replaced by a note of its name.
class RecordingDlg final : public CRovanaDlg {
public:
    // Handler names in the order they arrived. Each test clears it before the action it checks, so
    // a check sees only what that action reached.
    std::vector<std::string> reached;
    // When set, a right-click on the list also runs the window's own handler, which opens the real
    // list menu. TheListMenuSendsEachCommandToItsHandler needs that menu. Otherwise only the note
    // is taken.
    bool realRClick = false;

    // True if the name appears anywhere in the record, whatever came before or after it. It suits
    // actions whose handler arrives among timers, paints or other events.
    bool Reached(const std::string& name) const {
        return std::find(reached.begin(), reached.end(), name) != reached.end();
    }
    // What was reached, without the repaints that come whenever the screen changes.
    std::vector<std::string> Handled() const {
        // Example: a record of {"OnPaint", "OnPlay", "OnPaint"} gives {"OnPlay"}. An exact
        // comparison then holds however many repaints the click caused.
        std::vector<std::string> handled;
        for (const std::string& name : reached)
            if (name != "OnPaint")
                handled.push_back(name);
        return handled;
    }
    using CRovanaDlg::Dispatch;

protected:
    // Appends the name. Every override below calls it first, and none of them does the window's
    // real work except OnRClickList when realRClick is set.
    void Note(const std::string& name) { reached.push_back(name); }
    // Only two names are recorded: any command other than Maximise is noted as About.
    void OnSysCommand(SysCommand command) override {
        Note(command == SysCommand::Maximise ? "OnSysCommand:Maximise" : "OnSysCommand:About");
    }
    void OnPaint() override { Note("OnPaint"); }
    // An empty icon, so nothing is dragged; the test only needs to know that the row was routed
    // here.
    QIcon OnQueryDragIcon() override {
        Note("OnQueryDragIcon");
        return {};
    }
    void OnOpenFile() override { Note("OnOpenFile"); }
    void OnPlay() override { Note("OnPlay"); }
    // The id is part of the name so that the test can tell its own timer, 100, from any other the
    // window runs.
    void OnTimer(int id) override { Note("OnTimer:" + std::to_string(id)); }
    void OnClose() override { Note("OnClose"); }
    void OnPause() override { Note("OnPause"); }
    void OnHScroll(int id) override { Note("OnHScroll:" + std::to_string(id)); }
    void OnCustomDrawList(MessageArgs&) override { Note("OnCustomDrawList"); }
    // The row index is recorded so that the double-click test can check that the first row, 0, was
    // the one hit.
    void OnDblClkList(MessageArgs& a) override { Note("OnDblClkList:" + std::to_string(a.row)); }
    void OnBackwardPlay() override { Note("OnBackwardPlay"); }
    void OnFastForward() override { Note("OnFastForward"); }
    void OnFastBackward() override { Note("OnFastBackward"); }
    void OnNextItem() override { Note("OnNextItem"); }
    void OnPreviousItem() override { Note("OnPreviousItem"); }
    void OnFileSave() override { Note("OnFileSave"); }
    void OnMute() override { Note("OnMute"); }
    void OnSnapshot() override { Note("OnSnapshot"); }
    void OnPrintImage() override { Note("OnPrintImage"); }
    // The count of dropped files is recorded. Two URLs are dropped in the test, so "OnDropFiles:2"
    // is expected.
    void OnDropFiles(const std::vector<std::string>& files) override {
        Note("OnDropFiles:" + std::to_string(files.size()));
    }
    // The name is noted before the real handler runs, so the note is there even if that handler
    // opens a modal menu.
    void OnRClickList(MessageArgs& a) override {
        Note("OnRClickList");
        if (realRClick)
            CRovanaDlg::OnRClickList(a);
    }
    void OnMenuPlay() override { Note("OnMenuPlay"); }
    void OnMenuStop() override { Note("OnMenuStop"); }
    void OnMenuDelete() override { Note("OnMenuDelete"); }
    void OnMenuSelectAll() override { Note("OnMenuSelectAll"); }
    // The point is recorded as received, so the test can check that a double-click at window point
    // 300,200 arrives unchanged.
    void OnLButtonDblClk(unsigned, QPoint point) override {
        Note("OnLButtonDblClk:" + std::to_string(point.x()) + "," + std::to_string(point.y()));
    }
    void OnZoomSliderReleased(MessageArgs&) override { Note("OnZoomSliderReleased"); }
    void OnZoomSliderDraw(MessageArgs&) override { Note("OnZoomSliderDraw"); }
    void OnZoomDeltaPos(MessageArgs&) override { Note("OnZoomDeltaPos"); }
    void OnStop() override { Note("OnStop"); }
    void OnEscapeKey() override { Note("OnEscapeKey"); }
};

// Every test starts from the recording window, already shown; a failed show stops the test in
// SetUp.
class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ShowWindow(dialog)); }
    // The assembly is built around a RecordingDlg, so the static_cast on the next line always sees
    // that type.
    CPlayerAssembly program{std::make_unique<RecordingDlg>()};
    // Declared after program, so it is bound only once the assembly exists.
    RecordingDlg& dialog = static_cast<RecordingDlg&>(program.Window());
};

TEST_F(RoutingTest, EachButtonReachesItsCommandHandler) {
    const std::vector<std::pair<int, std::string>> buttons = {
        {kOpenFileButton, "OnOpenFile"},
        {kPlayButton, "OnPlay"},
        {kPauseButton, "OnPause"},
        {kBackwardPlayButton, "OnBackwardPlay"},
        {kFastForwardButton, "OnFastForward"},
        {kFastBackwardButton, "OnFastBackward"},
        {kNextItemButton, "OnNextItem"},
        {kPreviousItemButton, "OnPreviousItem"},
        {kFileSaveButton, "OnFileSave"},
        {kMuteButton, "OnMute"},
        {kSnapshotButton, "OnSnapshot"},
        {kPrintImageButton, "OnPrintImage"},
        {kStopButton, "OnStop"},
    };
    // The record is cleared per button, so the exact comparison below demands that the click
    // reached that one handler and nothing but repaints.
    for (const auto& [id, handler] : buttons) {
        dialog.reached.clear();
        // qobject_cast gives null for an item that is not a CSkinButton, and the ASSERT ends the
        // test there.
        auto* button = qobject_cast<CSkinButton*>(dialog.GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        // Buttons the window leaves below its bottom edge can only be pressed from code.
        if (dialog.rect().contains(button->geometry()))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->click();
        // The control id is streamed so that a failure names the button.
        EXPECT_EQ(dialog.Handled(), std::vector<std::string>{handler}) << id;
    }
}

TEST_F(RoutingTest, SlidersListKeysDropsAndTheWindowReachTheirHandlers) {
    // Each slider is clicked a third of the way along, off its current position. The handler is
    // waited for rather than checked at once.
    for (int id : {kVolumeSlider, kProgressSlider}) {
        QWidget* slider = dialog.GetDlgItem(id);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 3, slider->height() / 2));
        EXPECT_TRUE(WaitFor([&] { return dialog.Reached("OnHScroll:" + std::to_string(id)); })) << id;
    }

    dialog.PlayList().AddItem("/clips/AMBA0001.MOV");
    auto* list = qobject_cast<CPlayListCtrl*>(dialog.GetDlgItem(kPlayList));
    // The row's rectangle is empty until the view has laid it out. The test waits for it and then
    // for a paint, so that the point clicked lands on a drawn row.
    ASSERT_TRUE(WaitFor([&] { return !list->visualRect(list->rows()->index(0, 1)).isEmpty(); }));
    ASSERT_TRUE(WaitForPaint(list->viewport()));
    const QRect row = list->visualRect(list->rows()->index(0, 1));
    // Through the window system layer, which makes the second press a double-click.
    QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {},
                       list->viewport()->mapTo(&dialog, row.center()));
    EXPECT_TRUE(dialog.Reached("OnDblClkList:0")) << ::testing::PrintToString(dialog.reached);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, row.center(),
                                list->viewport()->mapToGlobal(row.center()));
    // The context-menu event goes straight to the viewport, as a right-click there would deliver
    // it.
    QApplication::sendEvent(list->viewport(), &menuEvent);
    EXPECT_TRUE(dialog.Reached("OnRClickList"));

    // Key presses go to the focused widget, so the list is focused before Delete and Escape are
    // sent.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_TRUE(dialog.Reached("OnMenuDelete"));
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(dialog.Reached("OnEscapeKey"));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/clips/a.MOV"), QUrl::fromLocalFile("/clips/b.MOV")});
    // A drag enters the window, then drops: the drop goes where the drag was accepted.
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    // The drop is sent only after the enter event was accepted; an unaccepted drag would get no
    // drop.
    QApplication::sendEvent(&dialog, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&dialog, &drop);
    EXPECT_TRUE(dialog.Reached("OnDropFiles:2")) << ::testing::PrintToString(dialog.reached);

    // A double-click on the window itself, away from the list, at window coordinates.
    QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_TRUE(dialog.Reached("OnLButtonDblClk:300,200"));

    // The id 100 is what the note "OnTimer:100" is matched on. The timer is killed right after, so
    // it does not keep adding notes.
    dialog.SetTimer(100, 10);
    EXPECT_TRUE(WaitFor([&] { return dialog.Reached("OnTimer:100"); }));
    dialog.KillTimer(100);

    // repaint() paints at once, so the note can be checked without waiting.
    dialog.repaint();
    EXPECT_TRUE(dialog.Reached("OnPaint"));

    // A maximise request opens the About box instead, and the size stays.
    dialog.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(WaitFor([&] { return dialog.Reached("OnSysCommand:Maximise"); }));
    // The window keeps the size it was shown at, 1024 by 700, after the maximise request.
    EXPECT_EQ(dialog.size(), QSize(1024, 700));

    // The recording OnClose only notes. The window therefore stays visible, which the next check
    // relies on.
    dialog.close();
    EXPECT_TRUE(dialog.Reached("OnClose"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(RoutingTest, TheListMenuSendsEachCommandToItsHandler) {
    // With the real right-click handler, each choice below goes through the list's own menu.
    dialog.realRClick = true;
    dialog.PlayList().AddItem("/clips/AMBA0001.MOV");
    auto* list = qobject_cast<CPlayListCtrl*>(dialog.GetDlgItem(kPlayList));
    // Centre of the first row's second column, where the menu is opened each time.
    const QPoint at = list->visualRect(list->rows()->index(0, 1)).center();
    const std::vector<std::pair<QString, std::string>> entries = {
        {"&Play", "OnMenuPlay"},
        {"&Pause", "OnPause"},
        {"&Stop", "OnMenuStop"},
        {"&Delete", "OnMenuDelete"},
        {"Select &All", "OnMenuSelectAll"},
    };
    // The record is cleared for each entry, and the handler is waited for because the choice is
    // delivered after the menu closes.
    for (const auto& [text, handler] : entries) {
        dialog.reached.clear();
        ChooseFromContextMenu(list->viewport(), at, text);
        EXPECT_TRUE(WaitFor([&] { return dialog.Reached(handler); })) << handler;
    }
}

TEST_F(RoutingTest, EveryRowOfTheTableIsReachable) {
    // The rows no user input reaches here (hidden zoom controls, the drag icon) are still
    // routed when their event comes.
    dialog.reached.clear();
    MessageArgs args;
    // Dispatch returns true when a row of the table takes the message; each call below must be
    // taken.
    EXPECT_TRUE(dialog.Dispatch(WindowMessage::QueryDragIcon, Notification::None, 0, args));
    EXPECT_TRUE(dialog.Dispatch(WindowMessage::Notify, Notification::ReleasedCapture, kZoomSlider, args));
    EXPECT_TRUE(dialog.Dispatch(WindowMessage::Notify, Notification::CustomDraw, kZoomSlider, args));
    EXPECT_TRUE(dialog.Dispatch(WindowMessage::Notify, Notification::DeltaPos, kZoomSpin, args));
    EXPECT_TRUE(dialog.Dispatch(WindowMessage::Notify, Notification::CustomDraw, kPlayList, args));
    // The order matches the calls: each Dispatch runs its handler before returning.
    EXPECT_EQ(dialog.Handled(),
              (std::vector<std::string>{"OnQueryDragIcon", "OnZoomSliderReleased", "OnZoomSliderDraw",
                                        "OnZoomDeltaPos", "OnCustomDrawList"}));
    // Nothing else is taken: a command no row names goes nowhere.
    EXPECT_FALSE(dialog.Dispatch(WindowMessage::Command, Notification::None, kLoadRecordDbButton, args));
}

} // namespace
