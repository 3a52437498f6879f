// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog on the real window: Qt's own file dialog, driven as a user drives it,
// typing a folder and names, selecting with the keyboard and pressing Open.
#include "app/filedialog/FECFileDialog.h"
#include "app/playlist/view/PlayListCtrl.h"
#include "app/window/RovanaDlg.h"
#include "res/ControlIds.h"
#include "tests/app/filedialog/DialogFileList.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSettings>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kMovieFilter = "Movie File(*.mp4)|*.mp4|Movie File(*.mov)|*.mov|All File(*.*)|*.*||";

// Runs drive with the file dialog once it is up, while the code that opened it waits in
// its modal loop.
void WhenTheDialogOpens(std::function<void(QFileDialog&)> drive) {
    QTimer::singleShot(0, [drive] {
        QFileDialog* dialog = nullptr;
        if (!WaitFor(
                [&] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); }))
            return;
        drive(*dialog);
        // A test that failed half-way leaves no dialog behind to wait for.
        if (dialog->isVisible())
            dialog->reject();
    });
}

QLineEdit* NameBox(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>("fileNameEdit");
}

// Types the folder into the name box and enters it, then waits until it lists count names.
bool EnterFolder(QFileDialog& dialog, const std::string& folder, std::size_t count) {
    const QString path = QString::fromStdString(folder);
    QLineEdit* names = NameBox(dialog);
    // Keys typed into a window that is not active go astray.
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        ADD_FAILURE() << "the file dialog never became the active window";
    names->setFocus();
    names->clear();
    QTest::keyClicks(names, path);
    // While the name completer's list is up it takes the first Enter for itself; the
    // user presses Enter again.
    bool entered = false;
    for (int attempt = 0; attempt < 5 && !entered; ++attempt) {
        QTest::keyClick(names, Qt::Key_Return);
        entered = WaitFor([&] { return dialog.directory().absolutePath() == path; }, 2000);
    }
    entered = entered && WaitFor([&] { return ListedNames(dialog).size() == count; });
    if (!entered)
        ADD_FAILURE() << "the dialog shows " << dialog.directory().absolutePath().toStdString() << " with "
                      << ListedNames(dialog).size() << " names, not " << folder << " with " << count;
    return entered;
}

// Clicks the first file, then selects them all with the keyboard.
void SelectEveryFile(QFileDialog& dialog) {
    QAbstractItemView* view = FileList(dialog);
    const QRect first = view->visualRect(view->model()->index(0, 0, view->rootIndex()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
}

void PressOpen(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
}

class FileDialogTest : public ::testing::Test {
protected:
    // The dialog keeps its folder and filter in the player's settings: this test's own file,
    // and each case starts afresh.
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(config.path().string()));
    }
    std::vector<std::string> ListedPaths(CRovanaDlg& window) {
        std::vector<std::string> paths;
        for (int i = 0; i < window.PlayList().GetCount(); ++i)
            paths.push_back(window.PlayList().GetItemPath(i));
        return paths;
    }
    TempDir dir, config;
};

TEST_F(FileDialogTest, TheOpenButtonShowsMoviesOfEitherCaseAndAddsTheChosenOnes) {
    const std::string folder = dir.path().string();
    for (const char* name : {"a.mp4", "B.MP4", "c.mov", "D.MOV", "notes.txt", "README"})
        dir.Write(name, "x");
    CPlayerAssembly program;
    CRovanaDlg& window = program.Window();
    ASSERT_TRUE(ShowWindow(window));

    bool checked = false;
    WhenTheDialogOpens([&](QFileDialog& dialog) {
        // Qt's own dialog, several files at a time, the filters under their own labels.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_EQ(types->count(), 4);
        EXPECT_EQ(types->itemText(0), "Movies (*.mov *.mp4 *.avi *.mkv *.ts *.MOV *.MP4 *.AVI *.MKV *.TS)");
        EXPECT_EQ(types->itemText(1), "Movie File(*.mp4)");
        EXPECT_EQ(types->itemText(2), "Movie File(*.mov)");
        EXPECT_EQ(types->itemText(3), "All File(*.*)");

        ASSERT_TRUE(EnterFolder(dialog, folder, 4));
        EXPECT_EQ(ListedNames(dialog), (std::vector<std::string>{"B.MP4", "D.MOV", "a.mp4", "c.mov"}));
        types->setFocus(); // the user steps through the filters with the keyboard
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_TRUE(WaitFor([&] {
            return ListedNames(dialog) == std::vector<std::string>{"B.MP4", "a.mp4"};
        }));
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_TRUE(WaitFor([&] {
            return ListedNames(dialog) == std::vector<std::string>{"D.MOV", "c.mov"};
        }));
        QTest::keyClick(types, Qt::Key_Down); // every file, with a dot in its name or not
        EXPECT_TRUE(WaitFor([&] { return ListedNames(dialog).size() == 6; }));

        QLineEdit* names = NameBox(dialog);
        names->setFocus();
        QTest::keyClicks(names, R"("D.MOV" "a.mp4" "README")");
        checked = true;
        PressOpen(dialog);
    });
    QTest::mouseClick(window.GetDlgItem(ControlId::kOpenFileButton), Qt::LeftButton);
    ASSERT_TRUE(checked);
    std::vector<std::string> listed = ListedPaths(window);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{folder + "/D.MOV", folder + "/README", folder + "/a.mp4"}));
    EXPECT_FALSE(program.Player().IsOpen()); // nothing plays until asked

    // Cancelled, the dialog adds nothing.
    WhenTheDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
    QTest::mouseClick(window.GetDlgItem(ControlId::kOpenFileButton), Qt::LeftButton);
    EXPECT_EQ(window.PlayList().GetCount(), 3);
}

// A folder of several hundred movies with long names, quotes and blanks among them: far
// more than the dialog's name buffer of one path holds.
class LongSelectionTest : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        folder = (dir.path() / "DCIM" / std::string(120, 'f')).string();
        for (int i = 0; i < 400; ++i)
            names.push_back("AMBA" + std::to_string(1000 + i) + std::string(i % 60, '_') + ".MOV");
        names.push_back("say \"hi\".mp4");
        names.push_back("two  blanks.mp4");
        names.push_back(" leading blank.mp4");
        for (const std::string& name : names)
            expected.push_back(folder + "/" + name);
        for (const std::string& path : expected)
            dir.Write(path.substr(dir.path().string().size() + 1), "x");
        std::sort(expected.begin(), expected.end());
    }

    // Once the dialog is up: every file of the folder selected, then Open.
    void OpenEveryFileWhenTheDialogOpens() {
        WhenTheDialogOpens([this](QFileDialog& shown) {
            shown.selectNameFilter(shown.nameFilters().constLast()); // every file
            if (!EnterFolder(shown, folder, names.size()))
                return;
            SelectEveryFile(shown);
            PressOpen(shown);
        });
    }
    std::vector<std::string> Chosen(CFileDialog& dialog) {
        std::vector<std::string> paths;
        for (POSITION position = dialog.GetStartPosition(); position;)
            paths.push_back(dialog.GetNextPathName(position));
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    std::string folder;
    std::vector<std::string> names, expected;
};

TEST_F(LongSelectionTest, TheMovieDialogHoldsEveryFileThePlainDialogCannot) {
    CFileDialog plain(true, nullptr, nullptr, CFileDialog::OFN_ALLOWMULTISELECT, kMovieFilter);
    OpenEveryFileWhenTheDialogOpens();
    EXPECT_EQ(plain.DoModal(), CFileDialog::IDCANCEL);
    EXPECT_EQ(plain.CommDlgExtendedError(), CFileDialog::FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(plain.GetStartPosition(), 0u);

    CFECFileDialog movies(true, nullptr, nullptr, CFileDialog::OFN_ALLOWMULTISELECT, kMovieFilter);
    OpenEveryFileWhenTheDialogOpens();
    ASSERT_EQ(movies.DoModal(), CFileDialog::IDOK);
    EXPECT_EQ(Chosen(movies), expected);
    // Asked again, the same paths.
    EXPECT_EQ(Chosen(movies), expected);
}

TEST_F(LongSelectionTest, TheOpenButtonAddsEveryFileOfALongSelection) {
    CPlayerAssembly program;
    CRovanaDlg& window = program.Window();
    ASSERT_TRUE(ShowWindow(window));
    OpenEveryFileWhenTheDialogOpens();
    QTest::mouseClick(window.GetDlgItem(ControlId::kOpenFileButton), Qt::LeftButton);
    std::vector<std::string> listed = ListedPaths(window);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(qobject_cast<CPlayListCtrl*>(window.GetDlgItem(ControlId::kPlayList))->rows()->rowCount(),
              int(expected.size()));
}

} // namespace
