// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

struct PlayListItem;

// The list view that mirrors the playlist, as the playlist sees it. Each row carries the
// item it shows (its row parameter); the playlist finds rows by item, never by assuming
// that row i shows item i, so a view that was sorted or lost rows stays usable.
class IPlayListView {
public:
    virtual ~IPlayListView() = default;

    // False once the view's window has been destroyed; the playlist then frees its items
    // without touching the view.
    virtual bool IsAlive() const = 0;

    virtual int GetRowCount() const = 0;
    // Inserts a row before row (at the end for the row count): column "NO." shows number,
    // "File Name" shows title, "Remarks" the item's remarks, the state image is 0 (idle).
    virtual void InsertRow(int row, int number, const std::string& title, const PlayListItem* item) = 0;
    // The item a row shows; null for a row out of range or one the playlist never added.
    virtual const PlayListItem* GetRowItem(int row) const = 0;
    // The row that shows item, or -1. hint is where the row usually is (the item's index).
    virtual int FindRow(const PlayListItem* item, int hint) const = 0;
    virtual void SetRowState(int row, int image) = 0;
    // The selected rows in ascending order.
    virtual std::vector<int> GetSelectedRows() const = 0;
    // Removes the given rows: ascending, distinct and in range.
    virtual void RemoveRows(const std::vector<int>& rows) = 0;
    // Column "NO." of rows firstRow, firstRow + 1, ... shows numbers[0], numbers[1], ...
    virtual void SetRowNumbers(int firstRow, const std::vector<int>& numbers) = 0;
    // Column "Remarks" of row shows its item's remarks again, after they changed.
    virtual void RefreshRowRemarks(int row) { (void)row; }
};
