// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/PlayList.h"

#include "tests/app/playlist/FakePlayListView.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Row = FakePlayListView::Row;

// Turns a null path into "none", so EXPECT_EQ compares two std::string values instead of two
// pointers, and a null result prints readably when a check fails.
std::string Text(const char* path) {
    return path ? path : "none";
}

// Five movies A..E in /clips, mirrored in a fake view.
class PlayListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Attach comes before the adds, so each AddItem below has to create its own row in the
        // view. An ASSERT inside SetUp ends the test if any of the five paths is refused.
        list.Attach(view);
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            ASSERT_TRUE(list.AddItem(std::string("/clips/") + name + ".MOV"));
        }
    }

    std::vector<std::string> RowTitles() const {
        std::vector<std::string> titles;
        for (const Row& row : view->rows) {
            titles.push_back(row.title);
        }
        return titles;
    }
    std::vector<int> RowNumbers() const {
        std::vector<int> numbers;
        for (const Row& row : view->rows) {
            numbers.push_back(row.number);
        }
        return numbers;
    }
    std::vector<int> RowStates() const {
        std::vector<int> states;
        for (const Row& row : view->rows) {
            states.push_back(row.state);
        }
        return states;
    }
    // Reads titles from the list itself, not the view. For "/clips/A.MOV", substr(7, 12 - 11) cuts
    // the 7-byte "/clips/" prefix and the 4-byte ".MOV" suffix, leaving "A". It only fits paths of
    // exactly that shape.
    std::vector<std::string> ChainTitles() const {
        std::vector<std::string> titles;
        for (int i = 0; i < list.GetCount(); ++i) {
            const std::string path = list.GetItemPath(i);
            titles.push_back(path.substr(7, path.size() - 11));
        }
        return titles;
    }
    // Every row shows the item at its own position, numbered from 1.
    void ExpectRowsMirrorChain() const {
        // The row count is asserted first because the loop indexes view->rows by list positions.
        ASSERT_EQ(view->GetRowCount(), list.GetCount());
        for (int row = 0; row < list.GetCount(); ++row) {
            EXPECT_EQ(view->rows[row].number, row + 1);
            ASSERT_NE(view->rows[row].item, nullptr);
            EXPECT_STREQ(view->rows[row].item->path.c_str(), list.GetItemPath(row));
            EXPECT_EQ(view->rows[row].title, view->rows[row].item->title);
        }
    }

    // Held as a shared_ptr here as well as attached, so tests can read and change the rows
    // directly.
    std::shared_ptr<FakePlayListView> view = std::make_shared<FakePlayListView>();
    CPlayList list;
};

TEST_F(PlayListTest, AddsRowsInOrderAndRefusesPathsWithoutTitle) {
    EXPECT_EQ(list.GetCount(), 5);
    // -1 means no item has been made current yet.
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // State 0 on every row: no row carries the playing marker.
    EXPECT_EQ(RowStates(), (std::vector<int>{0, 0, 0, 0, 0}));
    ExpectRowsMirrorChain();

    // Each is refused: an empty path, a folder with no file name, a name that starts with a dot,
    // and a 13-byte string whose embedded NUL is kept by the length argument.
    for (const std::string& path : {std::string(), std::string("/clips/"), std::string("/clips/.hidden"),
                                    std::string("/clips/F\0.mov", 13)}) {
        EXPECT_FALSE(list.AddItem(path)) << path;
    }
    // A refused add leaves both the list and the view at five.
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(view->GetRowCount(), 5);
}

TEST_F(PlayListTest, FindsPathsByteForByteWithoutFoldingCase) {
    ASSERT_TRUE(list.AddItem("/clips/CLIP0001.MOV"));
    // The title is the file name without its extension. The number counts from 1, so the sixth
    // item shows 6.
    EXPECT_EQ(view->rows.back().title, "CLIP0001");
    EXPECT_EQ(view->rows.back().number, 6);
    EXPECT_EQ(list.FindItem("/clips/CLIP0001.MOV"), 5);
    EXPECT_EQ(list.FindItem("/clips/C.MOV"), 2);
    // Names that differ only in case are two files here.
    EXPECT_EQ(list.FindItem("/CLIPS/clip0001.mov"), -1);
    EXPECT_EQ(list.FindItem("/clips/c.mov"), -1);
    // A path without its extension is not treated as a prefix match.
    EXPECT_EQ(list.FindItem("/clips/CLIP0001"), -1);
    EXPECT_EQ(list.FindItem(""), -1);

    // Removed items are no longer found; added again, they are found at their new place.
    view->Select({2});
    list.RemoveSelected();
    EXPECT_EQ(list.FindItem("/clips/C.MOV"), -1);
    // CLIP0001 moves from index 5 to 4 once C is gone, so FindItem reports current positions, not
    // insertion order.
    EXPECT_EQ(list.FindItem("/clips/CLIP0001.MOV"), 4);
    ASSERT_TRUE(list.AddItem("/clips/C.MOV"));
    // C, added again, goes to the end at index 5.
    EXPECT_EQ(list.FindItem("/clips/C.MOV"), 5);
    list.RemoveAll();
    EXPECT_EQ(list.FindItem("/clips/A.MOV"), -1);
}

TEST_F(PlayListTest, GetItemPathTreatsNegativeIndicesAsTheFirst) {
    // -1 yields the first item, but 5, one past the end, yields null: only the low side is
    // clamped.
    EXPECT_STREQ(list.GetItemPath(-1), "/clips/A.MOV");
    EXPECT_STREQ(list.GetItemPath(0), "/clips/A.MOV");
    EXPECT_STREQ(list.GetItemPath(4), "/clips/E.MOV");
    EXPECT_EQ(list.GetItemPath(5), nullptr);
    // Nothing has been made current since SetUp, so there is no current path.
    EXPECT_EQ(list.GetCurrentPath(), nullptr);
    CPlayList empty;
    // On an empty list even the clamped index finds nothing.
    EXPECT_EQ(empty.GetItemPath(-1), nullptr);
    EXPECT_EQ(empty.GetItemPath(0), nullptr);
}

TEST_F(PlayListTest, ReturnedPathsStayValidUntilTheirItemIsRemoved) {
    // D sits at index 3. The pointer is kept across 100 adds and three removals of other items.
    const char* d = list.GetItemPath(3);
    for (int i = 0; i < 100; ++i) {
        list.AddItem("/more/clip" + std::to_string(i) + ".mp4");
    }
    // Removes A, B and E, leaving D at index 1, where the very same pointer must come back.
    view->Select({0, 1, 4});
    list.RemoveSelected();
    EXPECT_STREQ(d, "/clips/D.MOV");
    EXPECT_EQ(list.GetItemPath(1), d);
}

TEST_F(PlayListTest, StepsThroughTheListAndStopsPastTheEnd) {
    struct Step {
        const char* path; // expected result of NextItem
        int current;
        std::vector<int> states;
    };
    // Makes C current and puts marker state 1 on its row.
    list.SelectItem(2);
    EXPECT_EQ(RowStates(), (std::vector<int>{0, 0, 1, 0, 0}));
    // Each NextItem moves current on by one and carries the marker with it. Past E, current
    // becomes 5, the count, and no row is marked. A further call stays at 5 and returns null
    // instead of wrapping round.
    const Step steps[] = {
        {"/clips/D.MOV", 3, {0, 0, 0, 1, 0}},
        {"/clips/E.MOV", 4, {0, 0, 0, 0, 1}},
        {nullptr, 5, {0, 0, 0, 0, 0}},
        {nullptr, 5, {0, 0, 0, 0, 0}}, // stays past the end
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Text(list.NextItem()), Text(step.path));
        EXPECT_EQ(list.GetCurrentIndex(), step.current);
        EXPECT_EQ(RowStates(), step.states);
    }
}

TEST_F(PlayListTest, SelectItemMarksTheItemItReturns) {
    struct Case {
        int index;
        const char* path;
        int current;
        std::vector<int> states;
    };
    // Index -1 picks the first item, as GetItemPath does. Index 5 sets current to 5 and returns no
    // path.
    const Case cases[] = {
        {1, "/clips/B.MOV", 1, {0, 1, 0, 0, 0}},
        {-1, "/clips/A.MOV", 0, {1, 0, 0, 0, 0}}, // no row selected: the first plays, and is current
        {5, nullptr, 5, {0, 0, 0, 0, 0}},         // past the end: nothing current (stop)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(list.SelectItem(c.index)), Text(c.path)) << c.index;
        EXPECT_EQ(Text(list.GetCurrentPath()), Text(c.path)) << c.index;
        EXPECT_EQ(list.GetCurrentIndex(), c.current) << c.index;
        EXPECT_EQ(RowStates(), c.states) << c.index;
    }
    // From "nothing played yet" the next item is the first.
    CPlayList fresh;
    fresh.AddItem("/clips/A.MOV");
    EXPECT_STREQ(fresh.NextItem(), "/clips/A.MOV");
    EXPECT_EQ(fresh.GetCurrentIndex(), 0);
}

TEST_F(PlayListTest, MarkItemIgnoresIndicesAndImagesOutOfRange) {
    struct Case {
        int index;
        int image;
        bool marked;
    };
    const Case cases[] = {
        {1, CPlayList::kHeld, true}, {-1, 1, false}, {5, 1, false}, {0, 3, false}, {0, -1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(list.MarkItem(c.index, c.image), c.marked) << c.index << "," << c.image;
    }
    // The one accepted call shows kHeld as state 2 on B's row. The refused calls changed nothing.
    EXPECT_EQ(RowStates(), (std::vector<int>{0, 2, 0, 0, 0}));

    CPlayList unattached;
    unattached.AddItem("/clips/A.MOV");
    // With no view there is no row to mark, so MarkItem reports false, yet SelectItem still
    // returns the path.
    EXPECT_FALSE(unattached.MarkItem(0, 1));
    EXPECT_STREQ(unattached.SelectItem(0), "/clips/A.MOV");
}

struct RemoveCase {
    const char* name;
    std::vector<int> selected;
    int current; // index made current before removing, -1 for none
    // true only in the cases where the current item is among those removed (CurrentRemoved,
    // Everything).
    bool result;
    std::vector<std::string> remaining;
    // An index into the shrunk list. With C current at 2 and B and D removed, C ends at 1.
    int currentAfter;
};

class RemoveSelectedTest : public PlayListTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveSelectedTest, RemovesRowsAndItemsAndRenumbers) {
    const RemoveCase& c = GetParam();
    // A current value of -1 skips SelectItem, so current stays -1 through the removal.
    if (c.current >= 0) {
        list.SelectItem(c.current);
    }
    view->Select(c.selected);
    EXPECT_EQ(list.RemoveSelected(), c.result);
    // The list and the view are checked separately, so a removal that reaches only one of them is
    // caught.
    EXPECT_EQ(ChainTitles(), c.remaining);
    EXPECT_EQ(RowTitles(), c.remaining);
    ExpectRowsMirrorChain();
    EXPECT_EQ(list.GetCurrentIndex(), c.currentAfter);
    // The marker stays on the row of the item that plays.
    for (int row = 0; row < view->GetRowCount(); ++row) {
        EXPECT_EQ(view->rows[row].state, row == c.currentAfter ? 1 : 0) << row;
    }
}

// The lambda names each instance after its case, for example
// Cases/RemoveSelectedTest.CurrentRemoved.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveSelectedTest,
    ::testing::Values(RemoveCase{"SecondAndFourth", {1, 3}, -1, false, {"A", "C", "E"}, -1},
                      RemoveCase{"CurrentKeptAndFollowsItsItem", {1, 3}, 2, false, {"A", "C", "E"}, 1},
                      RemoveCase{"CurrentBeforeTheRemovedRows", {3, 4}, 0, false, {"A", "B", "C"}, 0},
                      RemoveCase{"CurrentRemoved", {1, 3}, 3, true, {"A", "C", "E"}, -1},
                      RemoveCase{"Everything", {0, 1, 2, 3, 4}, 4, true, {}, -1},
                      RemoveCase{"NothingSelected", {}, 2, false, {"A", "B", "C", "D", "E"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayListTest, RemoveSelectedFollowsTheItemsOfASortedView) {
    list.SelectItem(1); // B plays
    // Sorting reorders only the rows. The list stays A..E, so rows 0 and 2 now hold E and C.
    view->SortByTitleDescending();
    ASSERT_EQ(RowTitles(), (std::vector<std::string>{"E", "D", "C", "B", "A"}));
    view->Select({0, 2}); // E and C
    // false because B, the current item, survives.
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_EQ(ChainTitles(), (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"D", "B", "A"}));
    // The list is now A, B, D, numbered 1..3. The rows keep their descending title order, so D, B
    // and A show 3, 2 and 1.
    EXPECT_EQ(RowNumbers(), (std::vector<int>{3, 2, 1})); // "NO." keeps naming the play order
    EXPECT_EQ(RowStates(), (std::vector<int>{0, 1, 0}));
    // From B at index 1 the next item is D at index 2, and its row is row 0.
    EXPECT_STREQ(list.NextItem(), "/clips/D.MOV");
    EXPECT_EQ(RowStates(), (std::vector<int>{1, 0, 0}));
}

TEST_F(PlayListTest, RowsLostBehindTheModelsBackComeBackInPlace) {
    list.SelectItem(3);                       // D plays
    // D is erased first so that index 1 still points at B. Erasing B first would shift D to index
    // 2.
    view->rows.erase(view->rows.begin() + 3); // D's row
    view->rows.erase(view->rows.begin() + 1); // B's row
    // A row with no item. After RemoveSelected it is gone, and the rows of B and D are back at
    // their list positions, with the marker on D.
    view->rows.push_back({9, "stray", nullptr});
    view->Select({0}); // A
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_EQ(ChainTitles(), (std::vector<std::string>{"B", "C", "D", "E"}));
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"B", "C", "D", "E"}));
    ExpectRowsMirrorChain();
    EXPECT_EQ(RowStates(), (std::vector<int>{0, 0, 1, 0}));

    // A removal by index finds the row by its item as well.
    view->SortByTitleDescending();
    // RemoveAt takes a list index, so 0 is B whatever order the view shows.
    EXPECT_TRUE(list.RemoveAt(0)); // B
    // With B gone the list holds C, D and E, so index 3 is out of range.
    EXPECT_FALSE(list.RemoveAt(3));
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"E", "D", "C"}));
    EXPECT_EQ(RowNumbers(), (std::vector<int>{3, 2, 1}));
    // D was at index 2 and moves to 1 when B, ahead of it, goes.
    EXPECT_EQ(list.GetCurrentIndex(), 1);
}

TEST_F(PlayListTest, AttachShowsItemsAlreadyListed) {
    auto second = std::make_shared<FakePlayListView>();
    list.SelectItem(2);
    // The second view gets rows for the items already listed, including the marker on current C at
    // row 2.
    list.Attach(second);
    ASSERT_EQ(second->GetRowCount(), 5);
    EXPECT_EQ(second->rows[4].number, 5);
    EXPECT_EQ(second->rows[4].title, "E");
    EXPECT_EQ(second->rows[2].state, 1);
    // With a null view, RemoveSelected has no selection to act on, but AddItem still grows the
    // list.
    list.Attach(nullptr);
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_TRUE(list.AddItem("/clips/F.mov"));
    EXPECT_EQ(list.GetCount(), 6);
}

TEST_F(PlayListTest, RemoveAllWithTheViewGoneFreesOnlyTheItems) {
    list.SelectItem(1);
    // The view now reports itself dead. None of the calls below may touch its rows.
    view->alive = false;
    view->Select({0});
    EXPECT_FALSE(list.RemoveSelected()); // nothing to act on without a window
    // RemoveAt still removes the item from the list, yet the view keeps all five rows.
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(view->GetRowCount(), 5); // the dead view is never touched
    // Empties the list and resets current to -1, leaving the dead view's rows in place.
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(list.GetItemPath(0), nullptr);
    EXPECT_EQ(list.NextItem(), nullptr);
    EXPECT_EQ(view->GetRowCount(), 5);

    // With a living view its rows go too, and the list can be filled again.
    view->alive = true;
    // The list is already empty. With the view alive again, this call clears the five stale rows.
    list.RemoveAll();
    EXPECT_EQ(view->GetRowCount(), 0);
    EXPECT_TRUE(list.AddItem("/clips/G.mov"));
    // G must show as row number 1, so numbering restarts with the emptied view.
    ExpectRowsMirrorChain();
}

} // namespace
