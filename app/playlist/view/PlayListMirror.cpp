// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/view/PlayListMirror.h"

#include "app/playlist/view/PlayListCtrl.h"

// QPointer turns null once the control is destroyed. From then on every method does nothing or
// gives an empty answer: no rows, a null item, -1, no selection.
bool CPlayListMirror::IsAlive() const {
    return !m_view.isNull();
}

int CPlayListMirror::GetRowCount() const {
    return m_view ? m_view->rows()->rowCount() : 0;
}

// The title arrives as UTF-8 in a std::string and is converted for the Qt model.
void CPlayListMirror::InsertRow(int row, int number, const std::string& title, const PlayListItem* item) {
    if (m_view) {
        m_view->rows()->insertPlayListRow(row, number, QString::fromStdString(title), item);
    }
}

const PlayListItem* CPlayListMirror::GetRowItem(int row) const {
    return m_view ? m_view->rows()->rowItem(row) : nullptr;
}

int CPlayListMirror::FindRow(const PlayListItem* item, int hint) const {
    return m_view ? m_view->rows()->findRow(item, hint) : -1;
}

void CPlayListMirror::RefreshRowRemarks(int row) {
    if (m_view) {
        m_view->rows()->refreshRemarks(row);
    }
}

void CPlayListMirror::SetRowState(int row, int image) {
    if (m_view) {
        m_view->rows()->setRowState(row, image);
    }
}

// The control walks the selection's ranges in one pass, so a scattered selection stays cheap.
std::vector<int> CPlayListMirror::GetSelectedRows() const {
    return m_view ? m_view->selectedRowNumbers() : std::vector<int>();
}

// Goes through the control rather than the model, so the current row and the rows in sight survive
// the removal.
void CPlayListMirror::RemoveRows(const std::vector<int>& rows) {
    if (m_view) {
        m_view->removeRowNumbers(rows);
    }
}

void CPlayListMirror::SetRowNumbers(int firstRow, const std::vector<int>& numbers) {
    if (m_view) {
        m_view->rows()->setRowNumbers(firstRow, numbers);
    }
}
