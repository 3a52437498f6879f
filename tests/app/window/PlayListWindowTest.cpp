// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist's commands on the real window: files dropped on it, rows played, deleted and
// selected from the list's menu and the Delete key, the two message boxes answered as a
// user would, and the rows drawn in the player's colours.
#include "app/playback/PlaybackControl.h"
#include "app/playlist/view/PlayListCtrl.h"
#include "app/skin/Skin.h"
#include "app/window/RovanaDlg.h"
#include "res/ControlIds.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClips.h"
#include "tests/support/VfatCard.h"

#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A six-second clip: long enough to be still playing while a test deletes rows.
const TestClip kClip = {
    "clip.mp4", "-f lavfi -i testsrc=size=160x120:rate=15 -t 6 -c:v libx264 -pix_fmt yuv420p", 160, 120};

QUrl FileUrl(const std::string& path) {
    // Byte for byte, as a file manager writes a name that is not UTF-8: percent-encoded.
    return QUrl::fromEncoded("file://" +
                             QByteArray(path.data(), qsizetype(path.size())).toPercentEncoding("/"));
}

class PlayListCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SkinStart("Rovana", 0, 0);
        SkinLoad((QCoreApplication::applicationDirPath() + "/Skin/skin.smf").toUtf8().constData());
        ASSERT_TRUE(ShowWindow(dialog));
        list = qobject_cast<CPlayListCtrl*>(dialog.GetDlgItem(ControlId::kPlayList));
        ASSERT_NE(list, nullptr);
    }

    std::string File(const std::string& name, const std::string& bytes = "not a movie") {
        return dir.Write(name, bytes);
    }

    // A real drop: the drag enters the window, then drops its URL list there.
    void Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&dialog, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&dialog, &drop);
    }
    void Drop(const std::vector<std::string>& paths) {
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls << FileUrl(path);
        Drop(urls);
    }

    std::vector<std::string> ListedPaths() {
        std::vector<std::string> paths;
        for (int i = 0; i < dialog.PlayList().GetCount(); ++i)
            paths.push_back(dialog.PlayList().GetItemPath(i));
        return paths;
    }

    // Every row shows the item at its place, numbered from 1, titled by the item.
    void ExpectListInStep() {
        CPlayListRows* rows = list->rows();
        ASSERT_EQ(rows->rowCount(), dialog.PlayList().GetCount());
        for (int row = 0; row < rows->rowCount(); ++row) {
            const PlayListItem* item = rows->rowItem(row);
            ASSERT_NE(item, nullptr) << row;
            EXPECT_STREQ(item->path.c_str(), dialog.PlayList().GetItemPath(row)) << row;
            EXPECT_EQ(rows->data(rows->index(row, CPlayListRows::NumberColumn)).toString(),
                      QString::number(row + 1));
            EXPECT_EQ(rows->data(rows->index(row, CPlayListRows::TitleColumn)).toString(),
                      QString::fromStdString(item->title));
        }
    }

    QPoint RowCentre(int row) {
        return list->visualRect(list->rows()->index(row, CPlayListRows::TitleColumn)).center();
    }
    void SelectRows(const std::vector<int>& rows) {
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->rows()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The Delete key on the list, the confirmation answered with answer (when it comes).
    QString PressDelete(QMessageBox::StandardButton answer, QString* caption = nullptr) {
        MessageBoxAnswerer answerer(answer);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        if (caption)
            *caption = answerer.caption();
        return answerer.text();
    }

    TempDir dir;
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
    CPlayListCtrl* list = nullptr;
};

TEST_F(PlayListCommandsTest, EachMovieIsListedOnceWhateverItsSpelling) {
    const std::string a = File("clips/a.mp4");
    const std::string upper = File("clips/A.MP4");
    fs::create_hard_link(a, dir.path() / "clips/link.mp4");
    fs::create_symlink(a, dir.path() / "clips/soft.mp4");
    const std::string folder = (dir.path() / "clips").string();

    Drop({a});
    Drop({a, folder + "//a.mp4", folder + "/./a.mp4", folder + "/link.mp4", folder + "/soft.mp4"});
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{a}));
    // Here names that differ only in case are two files, and both are listed.
    Drop({upper});
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{a, upper}));
    ExpectListInStep();
}

TEST_F(PlayListCommandsTest, AnotherSpellingOnACaseInsensitiveCardIsTheSameMovie) {
    VfatCard card(dir.path());
    if (!card.mounted())
        GTEST_SKIP() << card.whyNot();
    const std::string clip = card.Write("AMBA0001.MOV");
    Drop({clip});
    Drop({(card.folder() / "amba0001.mov").string()});
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{clip}));
    ExpectListInStep();
}

TEST_F(PlayListCommandsTest, DroppingThreeFilesWithOneListedAddsTwo) {
    const std::string a = File("a.MOV"), b = File("b.mp4"), c = File("c.mov");
    Drop({b});
    Drop({a, b, c});
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{b, a, c}));
    ExpectListInStep();
    // Adding never starts playback.
    EXPECT_FALSE(program.Player().IsOpen());
    EXPECT_FALSE(dialog.IsTimerRunning(TIMER_PLAY));
}

TEST_F(PlayListCommandsTest, OddDropsAreAddedOrRefusedAndTheListStaysInStep) {
    const std::string folder = (dir.path() / "odd").string();
    fs::create_directories(folder + "/sub folder");
    fs::create_symlink(folder + "/nowhere.mp4", folder + "/dangling.mp4");
    const std::string quoted = File("odd/say \"hi\" 'there'.mp4");
    const std::string spaced = File("odd/  two  spaces .mov");
    const std::string newline = File("odd/line\nbreak.mp4");
    const std::string latin1 = File("odd/caf\xe9.mov");   // a name that is not UTF-8
    const std::string bad = File("odd/\xff\xfe\x80.mp4"); // nor this
    const std::string hidden = File("odd/.hidden");
    const std::string longName = File("odd/" + std::string(250, 'n') + ".mp4");
    // A path far longer than the 520 characters a drop was once cut to.
    std::string deep = folder;
    while (deep.size() < 1500)
        deep += "/" + std::string(100, 'd');
    fs::create_directories(deep);
    const std::string deepFile = deep + "/deep.mp4";
    std::ofstream(deepFile) << "x";

    QList<QUrl> urls;
    for (const std::string& path : {folder + "/sub folder", folder + "/dangling.mp4", quoted, spaced, newline,
                                    latin1, bad, hidden, longName, deepFile, folder + "/sub folder/"})
        urls << FileUrl(path);
    urls << QUrl("https://example.invalid/remote.mp4") << QUrl("file://otherhost/share/x.mp4");
    Drop(urls);

    // A folder gives the movies inside it (here none); dangling links are listed as names,
    // as any other dropped name; a name that starts with "." has no title and is not.
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{folder + "/dangling.mp4", quoted, spaced, newline,
                                                       latin1, bad, longName, deepFile}));
    for (const std::string& path : ListedPaths()) {
        if (path.find("dangling") == std::string::npos) {
            EXPECT_TRUE(fs::exists(path)) << "the listed path names the dropped file: " << path;
        }
    }
    ExpectListInStep();
    EXPECT_EQ(list->rows()->data(list->rows()->index(0, CPlayListRows::TitleColumn)).toString(), "dangling");
}

// A dropped folder gives its movies in name order as one on the command line does, a
// camera's channels of one moment as one row; a file in it that is no movie stays out. A
// rear dropped later joins the row of its front.
TEST_F(PlayListCommandsTest, ADroppedFolderAndALaterRearGroupIntoTheFrontsRow) {
    const std::string front = File("card/20240101_120000_F.MP4");
    const std::string rear = File("card/20240101_120000_R.MP4");
    const std::string next = File("card/20240101_120100_F.MP4");
    const std::string other = File("other.mp4");
    File("card/notes.txt");
    Drop({(dir.path() / "card").string(), other});
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{front, next, other}));
    const std::vector<ChannelFile> channels = dialog.PlayList().GetItemChannels(0);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].path, rear);
    EXPECT_EQ(list->rows()->data(list->rows()->index(0, CPlayListRows::RemarksColumn)).toString(), "F+R");

    // A rear dropped later on its own joins its front's row, and once there adds nothing more.
    const std::string nextRear = File("card/20240101_120101_R.MP4");
    Drop({nextRear});
    Drop({nextRear, rear});
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{front, next, other}));
    EXPECT_EQ(dialog.PlayList().GetItemChannels(1).back().path, nextRear);
    EXPECT_EQ(list->rows()->data(list->rows()->index(1, CPlayListRows::RemarksColumn)).toString(), "F+R");
    ExpectListInStep();
}

TEST_F(PlayListCommandsTest, TenThousandFilesDroppedAtOnceAreAllListed) {
    std::vector<std::string> paths;
    for (int i = 0; i < 10000; ++i)
        paths.push_back((dir.path() / ("AMBA" + std::to_string(10000 + i) + ".MOV")).string());
    for (std::size_t i = 0; i < paths.size(); i += 2)
        std::ofstream(paths[i]) << "x"; // half of them exist
    Drop(paths);
    EXPECT_EQ(ListedPaths(), paths);
    ExpectListInStep();
    // The same again adds nothing.
    Drop(paths);
    EXPECT_EQ(dialog.PlayList().GetCount(), 10000);
}

TEST_F(PlayListCommandsTest, DeletingThePlayingRowStopsPlaybackAndOtherRowsDoNot) {
    const std::string clip = TestClips::Path(kClip);
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    const std::string first = (dir.path() / "first.mp4").string(),
                      second = (dir.path() / "second.mp4").string(),
                      third = (dir.path() / "third.mp4").string();
    for (const std::string& copy : {first, second, third})
        fs::copy_file(clip, copy);
    Drop({first, second, third});

    // Double-clicking the second row plays it, through the window system.
    ASSERT_TRUE(WaitFor([&] { return !list->visualRect(list->rows()->index(1, 1)).isEmpty(); }));
    QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {},
                       list->viewport()->mapTo(&dialog, RowCentre(1)));
    ASSERT_TRUE(WaitFor([&] { return program.Player().IsPlaying(); }));
    EXPECT_EQ(dialog.PlayList().GetCurrentIndex(), 1);
    EXPECT_TRUE(dialog.IsTimerRunning(TIMER_PLAY));

    // Another row goes; the movie plays on, and the playing item keeps its index's meaning.
    SelectRows({0});
    EXPECT_EQ(PressDelete(QMessageBox::Yes), "Are you sure to delete these files?");
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{second, third}));
    EXPECT_EQ(dialog.PlayList().GetCurrentIndex(), 0);
    EXPECT_TRUE(program.Player().IsPlaying());
    EXPECT_TRUE(dialog.IsTimerRunning(TIMER_PLAY));

    // The playing row goes, from the list's menu: the timer stops and the movie closes.
    SelectRows({0});
    MessageBoxAnswerer yes(QMessageBox::Yes);
    ChooseFromContextMenu(list->viewport(), RowCentre(0), "&Delete");
    ASSERT_TRUE(WaitFor([&] { return dialog.PlayList().GetCount() == 1; }));
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{third}));
    EXPECT_FALSE(dialog.IsTimerRunning(TIMER_PLAY));
    EXPECT_FALSE(program.Player().IsOpen());
    EXPECT_EQ(dialog.PlayList().GetCurrentIndex(), -1);
    ExpectListInStep();
    // Only the list's entries went: every file is still on disk.
    for (const std::string& copy : {first, second, third})
        EXPECT_TRUE(fs::exists(copy)) << copy;

    // Play from the menu with no row selected plays the first row.
    list->clearSelection();
    ChooseFromContextMenu(list->viewport(), RowCentre(0), "&Play");
    ASSERT_TRUE(WaitFor([&] { return program.Player().IsPlaying(); }));
    EXPECT_EQ(dialog.PlayList().GetCurrentIndex(), 0);
    program.Player().CloseMovie();
    dialog.KillTimer(TIMER_PLAY);
}

TEST_F(PlayListCommandsTest, DeleteAsksFirstAndRemovesNothingUnlessTheUserAgrees) {
    const std::vector<std::string> files = {File("a.mp4"), File("b.mp4"), File("c.mp4")};
    Drop(files);

    QString caption;
    list->clearSelection();
    EXPECT_EQ(PressDelete(QMessageBox::Ok, &caption), "Please select a file for deletion.");
    EXPECT_EQ(caption, QCoreApplication::applicationName());
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_EQ(ListedPaths(), files);

    SelectRows({0, 2});
    EXPECT_EQ(PressDelete(QMessageBox::No, &caption), "Are you sure to delete these files?");
    EXPECT_EQ(caption, QCoreApplication::applicationName());
    EXPECT_EQ(ListedPaths(), files);

    EXPECT_EQ(PressDelete(QMessageBox::Yes), "Are you sure to delete these files?");
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{files[1]}));
    ExpectListInStep();
    for (const std::string& file : files)
        EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(PlayListCommandsTest, SelectAllSelectsEveryRowAndNothingOnAnEmptyList) {
    ChooseFromContextMenu(list->viewport(), QPoint(20, 20), "Select &All");
    ASSERT_TRUE(SettleEvents());
    EXPECT_TRUE(list->selectedRowNumbers().empty());
    EXPECT_EQ(list->rows()->rowCount(), 0);

    Drop({File("a.mp4"), File("b.mp4"), File("c.mp4")});
    ChooseFromContextMenu(list->viewport(), RowCentre(1), "Select &All");
    EXPECT_TRUE(WaitFor([&] { return list->selectedRowNumbers() == std::vector<int>{0, 1, 2}; }));
}

class ColourChoosingDlg final : public CRovanaDlg {
protected:
    void OnCustomDrawList(MessageArgs& args) override {
        CRovanaDlg::OnCustomDrawList(args);
        if (args.customDraw && args.customDraw->stage == DrawStage::ItemPrePaint)
            args.customDraw->backgroundColour = {200, 0, 0};
    }
};

QImage Grab(QWidget* widget) {
    return widget->screen()
        ->grabWindow(widget->window()->winId())
        .toImage()
        .copy(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
}

TEST_F(PlayListCommandsTest, RowsAreDrawnInThePlayersColoursAsTheWindowChoosesThem) {
    Drop({File("a.mp4"), File("b.mp4"), File("c.mp4")});
    list->clearSelection();
    ASSERT_TRUE(WaitForPaint(list->viewport()));
    const QRect row = list->visualRect(list->rows()->index(0, CPlayListRows::TitleColumn));
    const QRect last = list->visualRect(list->rows()->index(2, CPlayListRows::TitleColumn));
    const QImage shot = Grab(list->viewport());
    // The row's background at its right end, clear of the text; the control's own below.
    EXPECT_EQ(shot.pixelColor(row.right() - 2, row.center().y()), QColor(32, 41, 58));
    EXPECT_EQ(shot.pixelColor(row.center().x(), last.bottom() + 20), QColor(48, 48, 48));
    bool textColour = false;
    for (int x = row.left(); x < row.right() && !textColour; ++x)
        for (int y = row.top(); y <= row.bottom() && !textColour; ++y)
            textColour = shot.pixelColor(x, y) == QColor(160, 172, 196);
    EXPECT_TRUE(textColour) << "no pixel of the title is in the text colour";

    // A row's colour, and the selection's, reach the list's right edge.
    const int edge = list->viewport()->width() - 2;
    EXPECT_EQ(shot.pixelColor(edge, row.center().y()), QColor(32, 41, 58));
    list->selectionModel()->select(list->rows()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(WaitForPaint(list->viewport()));
    const QRect second = list->visualRect(list->rows()->index(1, CPlayListRows::TitleColumn));
    const QImage selected = Grab(list->viewport());
    const QColor highlight = selected.pixelColor(second.left() + second.width() / 2, second.center().y());
    EXPECT_NE(highlight, QColor(32, 41, 58));
    EXPECT_EQ(selected.pixelColor(edge, second.center().y()), highlight);

    // The colours come from the window's handler: another handler, other colours.
    CPlayerAssembly otherProgram{std::make_unique<ColourChoosingDlg>()};
    CRovanaDlg& other = otherProgram.Window();
    ASSERT_TRUE(ShowWindow(other));
    other.PlayList().AddItem("/clips/AMBA0001.MOV");
    auto* otherList = qobject_cast<CPlayListCtrl*>(other.GetDlgItem(ControlId::kPlayList));
    ASSERT_TRUE(WaitForPaint(otherList->viewport()));
    const QRect otherRow = otherList->visualRect(otherList->rows()->index(0, CPlayListRows::TitleColumn));
    EXPECT_EQ(Grab(otherList->viewport()).pixelColor(otherRow.right() - 2, otherRow.center().y()),
              QColor(200, 0, 0));
}

} // namespace
