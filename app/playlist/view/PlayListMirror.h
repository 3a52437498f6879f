// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playlist/PlayListView.h"

#include <QPointer>

class CPlayListCtrl;

// Connects the plain playlist to its Qt list view. Holds the view weakly: the window may
// destroy the view before the playlist frees its items.
class CPlayListMirror final : public IPlayListView {
public:
    explicit CPlayListMirror(CPlayListCtrl* view) : m_view(view) {}

    bool IsAlive() const override;
    int GetRowCount() const override;
    void InsertRow(int row, int number, const std::string& title, const PlayListItem* item) override;
    const PlayListItem* GetRowItem(int row) const override;
    int FindRow(const PlayListItem* item, int hint) const override;
    void SetRowState(int row, int image) override;
    std::vector<int> GetSelectedRows() const override;
    void RemoveRows(const std::vector<int>& rows) override;
    void SetRowNumbers(int firstRow, const std::vector<int>& numbers) override;
    void RefreshRowRemarks(int row) override;

private:
    QPointer<CPlayListCtrl> m_view;
};
