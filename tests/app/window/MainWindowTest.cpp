// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player window as a user meets it: opened on a real X server, looked at, typed at
// and clicked.
#include "app/playlist/view/PlayListCtrl.h"
#include "app/skin/Skin.h"
#include "app/window/MainWindowLayout.h"
#include "app/window/RovanaDlg.h"
#include "app/window/TipSlider.h"
#include "controls/SkinButton.h"
#include "map/WebBrowser2.h"
#include "res/BitmapResources.h"
#include "res/ControlIds.h"
#include "res/DialogTemplate.h"
#include "res/Menus.h"
#include "tests/app/window/WindowDriver.h"

#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Where each moved control must be, in client pixels: the transport row, and the progress
// slider and the playlist placed clear of it.
const std::map<int, QRect> kExpectedMoved = {
    {ControlId::kPreviousItemButton, {30, 580, 58, 61}}, {ControlId::kStopButton, {85, 580, 58, 61}},
    {ControlId::kPlayButton, {140, 580, 58, 61}},        {ControlId::kPauseButton, {195, 580, 58, 61}},
    {ControlId::kNextItemButton, {250, 580, 59, 61}},    {ControlId::kMuteButton, {360, 590, 35, 36}},
    {ControlId::kVolumeSlider, {400, 590, 250, 36}},     {ControlId::kOpenFileButton, {715, 580, 64, 61}},
    {ControlId::kFileSaveButton, {776, 580, 64, 61}},    {ControlId::kSnapshotButton, {837, 580, 63, 61}},
    {ControlId::kPrintImageButton, {898, 580, 64, 61}},  {ControlId::kProgressSlider, {40, 518, 580, 24}},
    {ControlId::kPlayList, {683, 393, 309, 179}},
};

// The transport row's buttons are drawn to meet with a seam of up to 3 pixels.
constexpr int kSeam = 3;

// Scales a template row's dialog units to client pixels, 1.5 across and 1.625 down, rounding each
// edge on its own. The right and bottom edges are one less because QRect's corner form includes
// them: x 10, cx 20 gives left 15, right lround(45) - 1 = 44, a width of 30.
QRect TemplateRect(const DialogControl& c) {
    const int left = int(std::lround(c.x * 1.5)), top = int(std::lround(c.y * 1.625));
    return QRect(QPoint(left, top), QPoint(int(std::lround((c.x + c.cx) * 1.5)) - 1,
                                           int(std::lround((c.y + c.cy) * 1.625)) - 1));
}

// Looks the button's id up in the image table and gives the number of its normal image, or 0 when
// the table has no row for that id.
int NormalImageOf(int id) {
    for (const ButtonImages& b : ButtonImageTable())
        if (b.id == id)
            return b.normal;
    return 0;
}

// Each channel is held to the tolerance on its own, so (10, 10, 10) and (22, 22, 22) are near at
// the default of 12.
bool Near(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Each case gets a fresh player whose window is shown only after the skin has been started and
// loaded from the Skin folder beside the test binary. `dialog` is bound after `program` is built
// because members are initialised in the order they are declared.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SkinStart("Rovana", 0, 0);
        SkinLoad((GetProgramFolder() + "/Skin/skin.smf").c_str());
        ASSERT_TRUE(ShowWindow(dialog));
    }
    std::string GetProgramFolder() { return QCoreApplication::applicationDirPath().toStdString(); }
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
};

// Every numbered row of the dialog template must exist and show as the template says. It must sit
// where the template puts it, or where kExpectedMoved puts it if the control is moved.
TEST_F(MainWindowTest, OpensAtTheTopLeftWithEveryControlInItsPlace) {
    EXPECT_EQ(dialog.pos(), QPoint(0, 0));
    EXPECT_EQ(dialog.size(), QSize(1024, 700));
    EXPECT_TRUE(dialog.windowTitle().isEmpty());

    std::vector<QWidget*> visible;
    for (const DialogControl& row : MainDialogTemplate().controls) {
        // Rows with IDC_STATIC are not looked up by id.
        if (row.id == IDC_STATIC)
            continue;
        QWidget* control = dialog.GetDlgItem(row.id);
        ASSERT_NE(control, nullptr) << row.id;
        EXPECT_EQ(control->isVisible(), row.visible) << row.id;
        const auto moved = kExpectedMoved.find(row.id);
        // The scaled template rectangle is used only for controls not listed in kExpectedMoved.
        EXPECT_EQ(control->geometry(), moved != kExpectedMoved.end() ? moved->second : TemplateRect(row))
            << row.id;
        // Rows the 700-pixel window leaves below its bottom edge are not on screen.
        if (control->isVisible() && dialog.rect().intersects(control->geometry()))
            visible.push_back(control);
    }
    // The record-database button is laid out but starts disabled.
    EXPECT_FALSE(dialog.GetDlgItem(ControlId::kLoadRecordDbButton)->isEnabled());

    // No control on screen covers another; the transport buttons only meet at their seams.
    for (std::size_t a = 0; a < visible.size(); ++a)
        for (std::size_t b = a + 1; b < visible.size(); ++b) {
            // Only two skin buttons may overlap, and by at most kSeam pixels across. For example,
            // Previous at x 30 with width 58 ends at 87 and Stop starts at 85, so they share
            // 85..87, which is 3 pixels.
            const QRect overlap = visible[a]->geometry() & visible[b]->geometry();
            const bool buttons =
                qobject_cast<CSkinButton*>(visible[a]) && qobject_cast<CSkinButton*>(visible[b]);
            if (!overlap.isEmpty()) {
                EXPECT_TRUE(buttons && overlap.width() <= kSeam)
                    << ControlIdOf(visible[a]) << " covers " << ControlIdOf(visible[b]);
            }
        }
}

// The start page and the playlist are checked before anything is opened.
TEST_F(MainWindowTest, ShowsTheStartPageAndTheEmptyPlayListWithItsColumns) {
    auto* browser = qobject_cast<CWebBrowser2*>(dialog.GetDlgItem(ControlId::kBrowser));
    // The URL is only read once the browser reports it has finished loading, so it is the start
    // page's final address.
    ASSERT_TRUE(WaitFor([&] { return browser->GetReadyState() == CWebBrowser2::kComplete; }));
    EXPECT_TRUE(browser->url().toLocalFile().endsWith("/Skin/LOGO.html"))
        << browser->url().toString().toStdString();

    auto* list = qobject_cast<CPlayListCtrl*>(dialog.GetDlgItem(ControlId::kPlayList));
    ASSERT_EQ(list->rows()->columnCount(), 3);
    EXPECT_EQ(list->rows()->headerData(0, Qt::Horizontal).toString(), "NO.");
    EXPECT_EQ(list->rows()->headerData(1, Qt::Horizontal).toString(), "File Name");
    EXPECT_EQ(list->rows()->headerData(2, Qt::Horizontal).toString(), "Remarks");
    EXPECT_EQ(list->rows()->rowCount(), 0);

    auto* play = qobject_cast<CSkinButton*>(dialog.GetDlgItem(ControlId::kPlayButton));
    EXPECT_EQ(play->toolTip(), "Play");
    // The angle readout starts at 0 with a degree sign, the digit readout at 0, and the volume at
    // 100.
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.GetDlgItem(ControlId::kAngle1Readout))->text(),
              QString::fromUtf8("0\u00B0"));
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.GetDlgItem(ControlId::kDigitReadoutUnits))->text(), "0");
    EXPECT_EQ(qobject_cast<QSlider*>(dialog.GetDlgItem(ControlId::kVolumeSlider))->value(), 100);
}

// Each of the window, the playlist and the Play button in turn takes focus and gets Return, Enter
// and Escape.
TEST_F(MainWindowTest, EnterAndEscapeNeverCloseIt) {
    for (QWidget* target : {static_cast<QWidget*>(&dialog), dialog.GetDlgItem(ControlId::kPlayList),
                            dialog.GetDlgItem(ControlId::kPlayButton)}) {
        target->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, key);
            // Queued events run before the check, so a close triggered by the key would already
            // have hidden the window.
            ASSERT_TRUE(SettleEvents());
            EXPECT_TRUE(dialog.isVisible()) << key;
        }
    }
}

// The checks use a grab of the window as it is on screen, so what is tested is the composed skin
// and artwork, not one widget's own painting.
TEST_F(MainWindowTest, TheSkinAndTheButtonArtworkAreWhereTheyBelong) {
    ASSERT_TRUE(WaitFor([&] {
        return qobject_cast<CWebBrowser2*>(dialog.GetDlgItem(ControlId::kBrowser))->GetReadyState() ==
               CWebBrowser2::kComplete;
    }));
    // The browser's page and a finished paint are waited for first so the grab shows the settled
    // window.
    ASSERT_TRUE(WaitForPaint(&dialog));
    const QImage shot = dialog.screen()->grabWindow(dialog.winId()).toImage();
    ASSERT_EQ(shot.size(), QSize(1024, 700));
    // The skin's window colour in the empty strip below the transport row.
    EXPECT_EQ(shot.pixelColor(512, 680), QColor("#1e2026"));
    // The list's own background below its header.
    EXPECT_EQ(shot.pixelColor(830, 540), QColor(48, 48, 48));
    // Each button shows its normal image, stretched to the button.
    for (int id : {ControlId::kPlayButton, ControlId::kPreviousItemButton, ControlId::kPrintImageButton}) {
        const QRect r = dialog.GetDlgItem(id)->geometry();
        // The artwork is scaled to the button's size, so the same offset in the button and in the
        // image should give near colours; two such points are checked per button.
        const QImage art = QImage(BitmapResourcePath(NormalImageOf(id))).scaled(r.size());
        ASSERT_FALSE(art.isNull()) << id;
        for (QPoint at : {QPoint(r.width() / 2, r.height() / 2), QPoint(r.width() / 4, r.height() / 3)})
            EXPECT_TRUE(Near(shot.pixelColor(r.topLeft() + at), art.pixelColor(at))) << id;
    }
}

// Asking to maximise the window shows the About box instead, and the window stays 1024 by 700.
TEST_F(MainWindowTest, AMaximiseRequestOpensTheAboutBoxAndKeepsTheSize) {
    QString title, text;
    // Looks for the box while it runs, as the user would, and presses its OK button.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* about = QApplication::activeModalWidget();
        if (!about)
            return;
        poll.stop();
        title = about->windowTitle();
        for (QLabel* label : about->findChildren<QLabel*>())
            text += label->text() + "\n";
        QTest::mouseClick(about->findChild<QPushButton*>(), Qt::LeftButton);
    });
    poll.start();
    dialog.setWindowState(Qt::WindowMaximized);
    // Done once the title was recorded and no modal widget is left, meaning the box has closed.
    ASSERT_TRUE(WaitFor([&] { return !title.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(title, "About Rovana");
    EXPECT_TRUE(text.contains("Rovana 0.1")) << text.toStdString();
    EXPECT_TRUE(text.contains("GStreamer")) << text.toStdString();
    EXPECT_EQ(dialog.size(), QSize(1024, 700));
    EXPECT_FALSE(dialog.isMaximized());
}

} // namespace
