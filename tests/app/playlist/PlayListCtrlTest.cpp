// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist mirrored in the real Qt list view, shown on a real X display.
#include "app/playlist/view/PlayListCtrl.h"

#include "app/playlist/PlayList.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// One application for all tests, gone before the program's static objects are: Qt's
// own clean-up at exit crashes when a static QApplication is destroyed after it.
class QtApplication final : public ::testing::Environment {
public:
    // QApplication keeps references to argc and argv, so both live in this environment, which
    // lasts until the application is reset.
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    // argv must be char**, so the name is kept in a writable array instead of a string literal.
    char m_name[32] = "test_playlist_ctrl";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};
// gtest owns the environment; the variable exists only so registration happens during static
// initialisation.
const auto* const qtApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

class PlayListCtrlTest : public ::testing::Test {
protected:
    // The view is deleted in TearDown. The tester is parented to the rows and goes with them. The
    // window must be exposed before attaching, so clicks land on laid-out rows.
    void SetUp() override {
        view = new CPlayListCtrl;
        view->resize(300, 400);
        // Checks every signal the rows send against Qt's model rules; a broken rule aborts.
        new QAbstractItemModelTester(view->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal,
                                     view->rows());
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        list.Attach(view->Mirror());
    }
    void TearDown() override { delete view; }

    // "/clips/" plus the name plus ".MOV" gives each item the name itself as its title.
    void Add(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            ASSERT_TRUE(list.AddItem("/clips/" + name + ".MOV"));
        }
    }
    QString Text(int row, int column) const { return view->rows()->index(row, column).data().toString(); }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (int row = 0; row < view->rows()->rowCount(); ++row) {
            titles.push_back(Text(row, CPlayListRows::TitleColumn).toStdString());
        }
        return titles;
    }
    std::vector<int> States() const {
        std::vector<int> states;
        for (int row = 0; row < view->rows()->rowCount(); ++row) {
            states.push_back(view->rows()->rowState(row));
        }
        return states;
    }
    // Row i shows item i: its number, its title and the item itself as row parameter.
    void ExpectRowsMirrorChain() const {
        ASSERT_EQ(view->rows()->rowCount(), list.GetCount());
        for (int row = 0; row < list.GetCount(); ++row) {
            const auto* item = reinterpret_cast<const PlayListItem*>(
                view->rows()->index(row, 0).data(CPlayListRows::ItemRole).value<quintptr>());
            ASSERT_NE(item, nullptr);
            EXPECT_STREQ(item->path.c_str(), list.GetItemPath(row));
            EXPECT_EQ(Text(row, CPlayListRows::NumberColumn), QString::number(row + 1));
            EXPECT_EQ(Text(row, CPlayListRows::TitleColumn).toStdString(), item->title);
            EXPECT_EQ(Text(row, CPlayListRows::RemarksColumn), QString());
        }
    }
    // Clicks on the title cell's centre with Ctrl or Shift build the same selections a user would.
    void Click(int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect rect = view->visualRect(view->rows()->index(row, CPlayListRows::TitleColumn));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    CPlayListCtrl* view = nullptr;
    CPlayList list;
};

// The view is 300 pixels wide, so 40 plus 180 leaves the last column at least its 60 pixels.
TEST_F(PlayListCtrlTest, IsAReportOfThreeColumnsWithWholeRowsSelected) {
    const char* captions[] = {"NO.", "File Name", "Remarks"};
    const int widths[] = {40, 180, 60};
    ASSERT_EQ(view->rows()->columnCount(), 3);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(view->rows()->headerData(column, Qt::Horizontal).toString(), captions[column]);
        // "Remarks" takes the rest of a wider list, so that rows span it to its edge.
        if (column < 2)
            EXPECT_EQ(view->columnWidth(column), widths[column]);
        else
            EXPECT_GE(view->columnWidth(column), widths[column]);
    }
    EXPECT_EQ(view->columnViewportPosition(2) + view->columnWidth(2), view->viewport()->width());
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(view->rootIsDecorated());
}

// After SelectItem(0) and NextItem, item 1 is current. Marking it held gives state 2; selecting
// item 2 then gives it state 1 and returns item 1 to 0.
TEST_F(PlayListCtrlTest, MirrorsRowsAndStateImages) {
    Add({"CLIP0001", "CLIP0002", "CLIP0003"});
    ExpectRowsMirrorChain();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"CLIP0001", "CLIP0002", "CLIP0003"}));

    list.SelectItem(0);
    list.NextItem();
    list.MarkItem(1, CPlayList::kHeld);
    EXPECT_EQ(States(), (std::vector<int>{0, 2, 0}));
    const auto icon = [&](int row) { return view->rows()->index(row, 0).data(Qt::DecorationRole); };
    EXPECT_FALSE(icon(0).isValid()); // idle rows show no image
    EXPECT_TRUE(icon(1).isValid());
    list.SelectItem(2);
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(icon(2).isValid());
}

// Removing B and D keeps the playing C, so RemoveSelected returns false and C's index falls from 2
// to 1. Then selecting rows 0 and 1 takes A and the playing C, so it returns true and nothing is
// current.
TEST_F(PlayListCtrlTest, RemovesRowsTheUserSelected) {
    Add({"A", "B", "C", "D", "E"});
    list.SelectItem(2); // C plays
    Click(1);
    Click(3, Qt::ControlModifier);
    ASSERT_EQ(view->selectedRowNumbers(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "C", "E"}));
    ExpectRowsMirrorChain();
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 0}));

    Click(0);
    Click(1, Qt::ShiftModifier);
    EXPECT_TRUE(list.RemoveSelected());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"E"}));
    ExpectRowsMirrorChain();
    EXPECT_EQ(list.GetCurrentIndex(), -1);
}

// Rows 0 and 1 of the descending view are D and C, so the list keeps A and B in play order while
// the view stays descending.
TEST_F(PlayListCtrlTest, RemovesTheItemsOfASortedView) {
    Add({"A", "B", "C", "D"});
    view->sortByColumn(CPlayListRows::TitleColumn, Qt::DescendingOrder);
    ASSERT_EQ(Titles(), (std::vector<std::string>{"D", "C", "B", "A"}));
    Click(0);
    Click(1, Qt::ControlModifier);
    list.RemoveSelected();
    EXPECT_STREQ(list.GetItemPath(0), "/clips/A.MOV");
    EXPECT_STREQ(list.GetItemPath(1), "/clips/B.MOV");
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Text(0, 0), "2"); // "NO." keeps naming the play order
    EXPECT_EQ(Text(1, 0), "1");
}

// Every even row is removed, so the playing item 151 becomes 151/2 = 75. The focused row 200 is
// removed and the focus moves to clip201, now at index 100 with number 101.
TEST_F(PlayListCtrlTest, RemovesAScatteredSelectionInOnePass) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("clip" + std::to_string(i));
    }
    Add(names);
    list.SelectItem(151); // odd: kept
    view->scrollTo(view->rows()->index(200, 0));
    QItemSelection everyOther;
    for (int row = 0; row < 300; row += 2) {
        everyOther.select(view->rows()->index(row, 0), view->rows()->index(row, 2));
    }
    view->selectionModel()->select(everyOther, QItemSelectionModel::Select);
    view->selectionModel()->setCurrentIndex(view->rows()->index(200, 0), QItemSelectionModel::NoUpdate);
    QCoreApplication::processEvents();
    const int topRow = view->indexAt(QPoint(0, 0)).row();
    // The view must really have scrolled, or the top-row check after removal would prove nothing.
    ASSERT_GT(topRow, 100);

    EXPECT_FALSE(list.RemoveSelected());
    ASSERT_EQ(list.GetCount(), 150);
    ExpectRowsMirrorChain();
    EXPECT_EQ(Text(0, 1), "clip1");
    EXPECT_EQ(list.GetCurrentIndex(), 75);
    EXPECT_EQ(view->rows()->rowState(75), 1);
    EXPECT_TRUE(view->selectedRowNumbers().empty());
    // The user's place in the list is kept: the focus and the top row move on to the
    // next rows that remain.
    EXPECT_EQ(view->currentIndex().data().toString(), "101");
    EXPECT_EQ(Text(view->currentIndex().row(), 1), "clip201");
    QCoreApplication::processEvents();
    // An odd top row survives as itself, and an even one gives way to the next odd row; either way
    // its index becomes topRow/2 and its number topRow/2 + 1.
    EXPECT_EQ(view->indexAt(QPoint(0, 0)).data(Qt::DisplayRole).toString(), QString::number(topRow / 2 + 1));
    EXPECT_EQ(Text(view->indexAt(QPoint(0, 0)).row(), 1), QString("clip%1").arg(topRow | 1));
}

// With the view gone, calls that touch rows report false while the list itself keeps working. view
// is set to null so that TearDown deletes nothing.
TEST_F(PlayListCtrlTest, OutlivesItsView) {
    Add({"A", "B"});
    list.SelectItem(0);
    QPointer<CPlayListCtrl> gone = view;
    delete view;
    view = nullptr;
    ASSERT_TRUE(gone.isNull());
    EXPECT_FALSE(list.MarkItem(0, 0));
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_TRUE(list.AddItem("/clips/C.MOV"));
    EXPECT_STREQ(list.NextItem(), "/clips/B.MOV");
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
