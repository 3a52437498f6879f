// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playlist/PlayListView.h"

#include <algorithm>
#include <string>
#include <vector>

// An in-memory list view for driving CPlayList without a display. Besides the port it
// can do what a real view does on its own: sort, lose rows, be destroyed.
class FakePlayListView final : public IPlayListView {
public:
    // One displayed row. number is the play-order number shown, item points at the playlist's item
    // without owning it, and state is the image index set by SetRowState.
    struct Row {
        int number;
        std::string title;
        const PlayListItem* item;
        int state = 0;
        bool selected = false;
    };

    std::vector<Row> rows;
    // Tests set this to false to act as a destroyed view; IsAlive only reports it.
    bool alive = true;

    bool IsAlive() const override { return alive; }
    int GetRowCount() const override { return static_cast<int>(rows.size()); }
    void InsertRow(int row, int number, const std::string& title, const PlayListItem* item) override {
        rows.insert(rows.begin() + row, Row{number, title, item});
    }
    const PlayListItem* GetRowItem(int row) const override {
        return row >= 0 && row < GetRowCount() ? rows[row].item : nullptr;
    }
    // The hint is checked first, so an unsorted view finds a row without a search. Otherwise the
    // rows are scanned in order; -1 means the item is shown nowhere.
    int FindRow(const PlayListItem* item, int hint) const override {
        if (hint >= 0 && hint < GetRowCount() && rows[hint].item == item) {
            return hint;
        }
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.item == item; });
        return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
    }
    // at() throws on a row out of range, so a playlist marking a row the view lacks fails the test
    // instead of writing past the end.
    void SetRowState(int row, int image) override { rows.at(row).state = image; }
    std::vector<int> GetSelectedRows() const override {
        std::vector<int> selected;
        for (int row = 0; row < GetRowCount(); ++row) {
            if (rows[row].selected) {
                selected.push_back(row);
            }
        }
        return selected;
    }
    // doomed must be ascending without duplicates, because next only moves forward. For example,
    // doomed {3, 1} skips 1 while waiting for 3, removes row 3 and keeps row 1.
    void RemoveRows(const std::vector<int>& doomed) override {
        // Walk the rows once, as a real view would in one batch.
        std::vector<Row> kept;
        kept.reserve(rows.size());
        std::size_t next = 0;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (next < doomed.size() && static_cast<std::size_t>(doomed[next]) == row) {
                ++next;
            } else {
                kept.push_back(std::move(rows[row]));
            }
        }
        rows = std::move(kept);
    }
    // The numbers go to consecutive rows starting at firstRow; at() throws if they run past the
    // last row.
    void SetRowNumbers(int firstRow, const std::vector<int>& numbers) override {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            rows.at(firstRow + i).number = numbers[i];
        }
    }

    void Select(const std::vector<int>& selected) {
        for (const int row : selected) {
            rows.at(row).selected = true;
        }
    }
    // Only the order of rows changes, not their numbers, so numbers stop matching positions, as in
    // a real sorted view; equal titles keep their order.
    void SortByTitleDescending() {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.title > b.title; });
    }
};
