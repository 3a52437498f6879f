// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/view/PlayListRows.h"

#include "app/playlist/PlayListItem.h"

#include <algorithm>

namespace {

// Up to this many separate runs of rows are removed run by run, so the view keeps its
// current row and scroll position on its own; more (every other row of a long list)
// would cost a pass over all rows per run, so the model is reset once instead.
constexpr std::size_t kRunsRemovedOneByOne = 8;

} // namespace

CPlayListRows::CPlayListRows(QObject* parent) : QAbstractTableModel(parent) {}

// A flat table: only the invisible root has rows and columns, and no row has children.
int CPlayListRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CPlayListRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// checkIndex turns away invalid indices and indices under a parent before m_rows is read.
QVariant CPlayListRows::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == NumberColumn) {
            return row.number;
        }
        if (index.column() == RemarksColumn) {
            return row.remarks;
        }
        return index.column() == TitleColumn ? row.title : QString();
    case Qt::ToolTipRole: // the title may be cut off in its narrow column
        return index.column() == TitleColumn ? QVariant(row.title) : QVariant();
    // The state image appears only in the number column, and only when the state indexes a
    // non-null icon. With the icons {none, play, pause}, state 2 shows pause; an idle row (0) or a
    // state past the list shows nothing.
    case Qt::DecorationRole:
        if (index.column() == NumberColumn && row.state < m_stateIcons.size() &&
            !m_stateIcons[row.state].isNull()) {
            return m_stateIcons[row.state];
        }
        return {};
    // The item pointer travels as an integer, because a QVariant holds a quintptr without any type
    // registration.
    case ItemRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(row.item));
    case StateRole:
        return row.state;
    default:
        return {};
    }
}

// Only the horizontal display text is this model's own; every other request goes to the base
// class.
QVariant CPlayListRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case NumberColumn:
        return QStringLiteral("NO.");
    case TitleColumn:
        return QStringLiteral("File Name");
    case RemarksColumn:
        return QStringLiteral("Remarks");
    default:
        return {};
    }
}

Qt::ItemFlags CPlayListRows::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

// Columns other than number and title are ignored. Numbers are stored as text, so they are
// compared as integers: "9" comes before "10". The stable sort keeps equal titles in their earlier
// order, and swapping the arguments gives descending order without breaking the ordering.
void CPlayListRows::sort(int column, Qt::SortOrder order) {
    if (column != NumberColumn && column != TitleColumn) {
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> byRank(m_rows.size());
    for (std::size_t i = 0; i < byRank.size(); ++i) {
        byRank[i] = static_cast<int>(i);
    }
    const auto less = [&](int a, int b) {
        const Row& x = m_rows[a];
        const Row& y = m_rows[b];
        if (column == NumberColumn) {
            return x.number.toInt() < y.number.toInt();
        }
        return x.title.localeAwareCompare(y.title) < 0;
    };
    std::stable_sort(byRank.begin(), byRank.end(),
                     [&](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    // newRowOf maps each old row to its new row. Titles C, A, B sorted ascending give byRank
    // [1,2,0] and newRowOf [2,0,1].
    std::vector<int> newRowOf(m_rows.size());
    for (std::size_t i = 0; i < byRank.size(); ++i) {
        sorted.push_back(std::move(m_rows[byRank[i]]));
        newRowOf[byRank[i]] = static_cast<int>(i);
    }
    m_rows = std::move(sorted);
    // The persistent indices still carry the old row numbers here. Moving them lets the selection
    // and the current row follow their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.push_back(this->index(newRowOf[index.row()], index.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CPlayListRows::insertPlayListRow(int row, int number, const QString& title, const PlayListItem* item) {
    // The row is clamped, so a negative row inserts at the top and one past the end appends.
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    // The remarks are copied when the row is inserted; a later change to the item shows only after
    // refreshRemarks.
    const QString remarks = item ? QString::fromStdString(item->remarks) : QString();
    m_rows.insert(m_rows.begin() + row, Row{QString::number(number), title, item, 0, remarks});
    endInsertRows();
}

void CPlayListRows::refreshRemarks(int row) {
    if (!validRow(row) || !m_rows[row].item) {
        return;
    }
    m_rows[row].remarks = QString::fromStdString(m_rows[row].item->remarks);
    const QModelIndex at = index(row, RemarksColumn);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

const PlayListItem* CPlayListRows::rowItem(int row) const {
    return validRow(row) ? m_rows[row].item : nullptr;
}

// When rows match chain order, the hint finds the row at once; otherwise a linear scan returns the
// first row that shows the item.
int CPlayListRows::findRow(const PlayListItem* item, int hint) const {
    if (validRow(hint) && m_rows[hint].item == item) {
        return hint;
    }
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.item == item; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

// A row out of range reads as 0, idle.
int CPlayListRows::rowState(int row) const {
    return validRow(row) ? m_rows[row].state : 0;
}

// An unchanged state emits nothing. StateRole is part of the signal so that the control's listener
// can bring a newly current row into sight.
void CPlayListRows::setRowState(int row, int image) {
    if (!validRow(row) || m_rows[row].state == image) {
        return;
    }
    m_rows[row].state = image;
    const QModelIndex changed = index(row, NumberColumn);
    emit dataChanged(changed, changed, {Qt::DecorationRole, StateRole});
}

// Skips rows out of range and merges neighbours, which relies on ascending input: rows {2,3,4,7}
// give the runs [2,4] and [7,7].
void CPlayListRows::takeRows(const std::vector<int>& rows) {
    // Runs of neighbouring rows, as [first, last].
    std::vector<std::pair<int, int>> runs;
    for (const int row : rows) {
        if (!validRow(row)) {
            continue;
        }
        if (!runs.empty() && runs.back().second + 1 == row) {
            runs.back().second = row;
        } else {
            runs.emplace_back(row, row);
        }
    }
    if (runs.size() <= kRunsRemovedOneByOne) {
        // From the bottom up, so the rows of the runs above keep their indices.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            beginRemoveRows({}, run->first, run->second);
            m_rows.erase(m_rows.begin() + run->first, m_rows.begin() + run->second + 1);
            endRemoveRows();
        }
        return;
    }
    // Keeps every row outside a run. With runs [2,4] and [7,7], row 5 passes 4 and moves to run
    // [7,7], then is kept because 5 < 7. Runs never touch, so one step forward per row is enough.
    beginResetModel();
    std::vector<Row> kept;
    kept.reserve(m_rows.size());
    auto run = runs.begin();
    for (int row = 0; row < rowCount(); ++row) {
        if (run != runs.end() && row > run->second) {
            ++run;
        }
        if (run == runs.end() || row < run->first) {
            kept.push_back(std::move(m_rows[row]));
        }
    }
    m_rows = std::move(kept);
    endResetModel();
}

// Stops at the first row past the end. A single signal covers the first through the last changed
// row: writing [4,5,6] from row 3, where row 3 already shows "4", signals rows 4 to 5.
void CPlayListRows::setRowNumbers(int firstRow, const std::vector<int>& numbers) {
    int firstChanged = -1;
    int lastChanged = -1;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        if (!validRow(row)) {
            break;
        }
        QString number = QString::number(numbers[i]);
        if (m_rows[row].number != number) {
            m_rows[row].number = std::move(number);
            firstChanged = firstChanged < 0 ? row : firstChanged;
            lastChanged = row;
        }
    }
    if (firstChanged >= 0) {
        emit dataChanged(index(firstChanged, NumberColumn), index(lastChanged, NumberColumn),
                         {Qt::DisplayRole});
    }
}

// Every row's image is redrawn, so a new palette colour reaches rows that are already shown.
void CPlayListRows::setStateIcons(const QList<QIcon>& icons) {
    m_stateIcons = icons;
    if (!m_rows.empty()) {
        emit dataChanged(index(0, NumberColumn), index(rowCount() - 1, NumberColumn), {Qt::DecorationRole});
    }
}
