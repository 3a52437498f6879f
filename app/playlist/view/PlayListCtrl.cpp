// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/view/PlayListCtrl.h"

#include "app/playlist/PlayList.h"
#include "app/playlist/view/PlayListMirror.h"
#include "app/playlist/view/PlayListStateIcons.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

CPlayListCtrl::CPlayListCtrl(QWidget* parent) : QTreeView(parent), m_rows(new CPlayListRows(this)) {
    setModel(m_rows);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // keeps long lists cheap to lay out
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // rows stay in play order

    QHeaderView* columns = header();
    // The last column reaches the list's right edge, so that a row's colour and the
    // selection span the whole row.
    columns->setStretchLastSection(true);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int widths[CPlayListRows::ColumnCount] = {40, 180, 60};
    for (int column = 0; column < CPlayListRows::ColumnCount; ++column) {
        setColumnWidth(column, widths[column]);
    }

    // Every row as high as one that shows a state image, so that the rows keep one height
    // whichever row plays (the first row's height is every row's). The image is small
    // enough to leave the number beside it room in its column.
    setIconSize(QSize(12, 12));
    const int rowHeight = std::max(fontMetrics().height(), iconSize().height()) + 2;
    setStyleSheet(QStringLiteral("QTreeView::item { min-height: %1px; }").arg(rowHeight));

    drawStateIcons();

    // The list follows the movie that plays: a row that becomes current is brought into
    // sight, however far down a long list it is.
    connect(m_rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                if (!roles.contains(CPlayListRows::StateRole))
                    return;
                for (int row = first.row(); row <= last.row(); ++row)
                    if (m_rows->rowState(row) == CPlayList::kCurrent)
                        scrollTo(m_rows->index(row, CPlayListRows::NumberColumn));
            });
}

void CPlayListCtrl::drawStateIcons() {
    // Idle rows show no image; the playing and the held row show play and pause.
    const QColor colour = palette().color(QPalette::Text);
    m_rows->setStateIcons({QIcon(), PlayListPlayIcon(colour), PlayListPauseIcon(colour)});
}

void CPlayListCtrl::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        drawStateIcons();
}

std::shared_ptr<IPlayListView> CPlayListCtrl::Mirror() {
    return std::make_shared<CPlayListMirror>(this);
}

std::vector<int> CPlayListCtrl::selectedRowNumbers() const {
    // Walks the selection's ranges once: asking row by row is quadratic in the number of
    // ranges, and a ctrl-click selection of every other row has thousands of them.
    std::vector<char> selected(static_cast<std::size_t>(m_rows->rowCount()));
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.model() != m_rows || range.parent().isValid()) {
            continue;
        }
        const int last = std::min(range.bottom(), m_rows->rowCount() - 1);
        for (int row = std::max(range.top(), 0); row <= last; ++row) {
            selected[row] = 1;
        }
    }
    std::vector<int> rows;
    for (std::size_t row = 0; row < selected.size(); ++row) {
        if (selected[row]) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

void CPlayListCtrl::removeRowNumbers(const std::vector<int>& rows) {
    if (rows.empty()) {
        return;
    }
    const int topRow = indexAt(QPoint(0, 0)).row();
    const int currentRow = currentIndex().row();
    m_rows->takeRows(rows);
    const int rowCount = m_rows->rowCount();
    if (rowCount == 0) {
        return;
    }
    // Where a row that was at oldRow is now, or the first row after it that stayed.
    const auto rowAfterRemoval = [&](int oldRow) {
        const auto removedAbove = std::lower_bound(rows.begin(), rows.end(), oldRow) - rows.begin();
        return std::min(oldRow - static_cast<int>(removedAbove), rowCount - 1);
    };
    // A reset of the rows drops the current row; the keyboard carries on where it was.
    if (currentRow >= 0 && !currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(m_rows->index(rowAfterRemoval(currentRow), 0),
                                          QItemSelectionModel::NoUpdate);
    }
    // The rows the user was looking at stay in view.
    if (topRow >= 0) {
        scrollTo(m_rows->index(rowAfterRemoval(topRow), 0), QAbstractItemView::PositionAtTop);
    }
}
