// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playlist/PlayListView.h"
#include "app/playlist/view/PlayListRows.h"

#include <QTreeView>

#include <memory>
#include <vector>

// The playlist's list view: a report of three columns ("NO.", "File Name", "Remarks")
// with a state image in front of each number, whole rows selected, several at a time.
// Hand Mirror() to CPlayList::Attach so that the playlist fills and empties it.
class CPlayListCtrl final : public QTreeView {
    Q_OBJECT

public:
    explicit CPlayListCtrl(QWidget* parent = nullptr);

    CPlayListRows* rows() const { return m_rows; }
    // The playlist's way into this view. It may outlive the view: once the view is
    // destroyed it reports so and does nothing.
    std::shared_ptr<IPlayListView> Mirror();

    // The selected rows in ascending order, however scattered the selection is.
    std::vector<int> selectedRowNumbers() const;
    // Removes rows (ascending, distinct). The rows that were in sight and the current
    // row stay where they were, or the next rows that remain take their place.
    void removeRowNumbers(const std::vector<int>& rows);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The state images follow the palette's text colour, also when the skin sets it later.
    void drawStateIcons();

    CPlayListRows* m_rows;
};
