// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog of the playlist's Open button on the X server, driven as a user drives
// it: the movies it lists first, and the folder and filter it comes back with.
#include "app/filedialog/FileChooser.h"
#include "tests/app/filedialog/DialogFileList.h"
#include "tests/support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

namespace {

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the dialog showed when it came up.
struct Shown {
    QStringList filters;
    QString filter, folder;
    std::vector<std::string> names; // the files it listed, sorted
};

// Types text into the name box and presses Enter, as the user does.
void Type(QFileDialog& dialog, const QString& text) {
    auto* names = dialog.findChild<QLineEdit*>("fileNameEdit");
    names->setFocus();
    names->setText(text); // whole: the completer would take a typed Enter
    QTest::keyClick(names, Qt::Key_Return);
}

class OpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player's settings file of this test only.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((dir.path() / "config").string()));
        for (const char* name :
             {"AMBA0001.MOV", "AMBA0002.mov", "clip.mp4", "CLIP.MP4", "old.avi", "X.AVI", "drive.mkv",
              "Y.MKV", "tv.ts", "TV2.TS", "notes.txt", "GPS0001.TXT", "README"})
            dir.Write(std::string("card/DCIM/") + name, "x");
        card = (dir.path() / "card" / "DCIM").string();
        // A home of the test's own, with a movie in it.
        home = dir.Write("home/holiday.mp4", "x");
        home.resize(home.rfind('/'));
        savedHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home));
    }
    void TearDown() override { qputenv("HOME", savedHome); }

    // Opens the dialog; once it shows the files of its folder, notes what it shows and
    // hands it to act, which ends it.
    std::vector<std::string> Open(Shown& shown, std::function<void(QFileDialog&)> act) {
        QTimer::singleShot(0, [&shown, act] {
            QFileDialog* dialog = nullptr;
            if (!WaitFor(
                    [&] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); }))
                return;
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            for (int i = 0; i < types->count(); ++i)
                shown.filters << types->itemText(i);
            shown.filter = types->currentText();
            shown.folder = dialog->directory().absolutePath();
            WaitFor([&] { return !ListedNames(*dialog).empty(); }, 3000);
            shown.names = ListedNames(*dialog);
            act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        return chooser.ChooseMoviesToOpen();
    }

    TempDir dir;
    std::string card, home;
    QByteArray savedHome;
    CFileChooser chooser{nullptr};
};

TEST_F(OpenDialogTest, ListsEveryMovieFirstAndComesBackToTheLastFolderAndFilter) {
    // The first time: the movies of every kind and either case, under the first filter.
    Shown first;
    const std::vector<std::string> opened = Open(first, [&](QFileDialog& dialog) {
        Type(dialog, QString::fromStdString(card));
        ASSERT_TRUE(WaitFor([&] { return ListedNames(dialog).size() == 10; }))
            << dialog.directory().absolutePath().toStdString();
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        types->setFocus();
        QTest::keyClick(types, Qt::Key_End); // every file
        ASSERT_TRUE(WaitFor([&] { return ListedNames(dialog).size() == 13; }));
        Type(dialog, "GPS0001.TXT");
    });
    ASSERT_EQ(first.filters.size(), 4);
    EXPECT_EQ(first.filters[0], "Movies (*.mov *.mp4 *.avi *.mkv *.ts *.MOV *.MP4 *.AVI *.MKV *.TS)");
    EXPECT_EQ(first.filters.mid(1), (QStringList{"Movie File(*.mp4)", "Movie File(*.mov)", "All File(*.*)"}));
    EXPECT_EQ(first.filter, first.filters[0]);
    EXPECT_EQ(first.folder.toStdString(), home) << "the home folder, not the one the program runs in";
    EXPECT_EQ(first.names, std::vector<std::string>{"holiday.mp4"});
    EXPECT_EQ(opened, std::vector<std::string>{card + "/GPS0001.TXT"});

    // Kept on disk for the next run, and shown again: the same folder and filter, with every
    // file listed.
    const std::string conf = ReadFile(dir.path() / "config" / "rovana" / "rovana.conf");
    EXPECT_NE(conf.find("folder=" + card), std::string::npos) << conf;
    EXPECT_NE(conf.find("filter=All File(*.*)"), std::string::npos) << conf;
    Shown second;
    Open(second, [](QFileDialog&) {});
    EXPECT_EQ(second.folder.toStdString(), card);
    EXPECT_EQ(second.filter, "All File(*.*)");
    EXPECT_EQ(second.names.size(), 13u);

    // The movies' filter chosen again.
    Shown third;
    Open(third, [&](QFileDialog& dialog) {
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Home);
        ASSERT_TRUE(WaitFor([&] { return ListedNames(dialog).size() == 10; }));
        EXPECT_EQ(ListedNames(dialog),
                  (std::vector<std::string>{"AMBA0001.MOV", "AMBA0002.mov", "CLIP.MP4", "TV2.TS", "X.AVI",
                                            "Y.MKV", "clip.mp4", "drive.mkv", "old.avi", "tv.ts"}));
        Type(dialog, "TV2.TS");
    });
    EXPECT_EQ(third.folder.toStdString(), card);

    // The card taken out: the dialog opens on the nearest folder that is still there, with
    // the movies' filter; cancelled, it forgets nothing.
    fs::remove_all(dir.path() / "card");
    Shown fourth;
    Open(fourth, [](QFileDialog&) {});
    EXPECT_EQ(fourth.folder.toStdString(), dir.path().string());
    EXPECT_EQ(fourth.filter, fourth.filters[0]);
    EXPECT_EQ(QSettings("rovana", "rovana").value("OpenDialog/folder").toString().toStdString(), card)
        << "kept as it was";
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
