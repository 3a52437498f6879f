// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QString>

#include <vector>

struct PlayListItem;

// The rows of the playlist's list view: number, title and an empty "Remarks" column, a
// state image and the item each row shows (its row parameter). Rows keep their own copy
// of the texts, so a row never reads an item the playlist has freed.
class CPlayListRows final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NumberColumn, TitleColumn, RemarksColumn, ColumnCount };
    enum Role {
        ItemRole = Qt::UserRole, // the row's PlayListItem, as quintptr
        StateRole,               // the state image index: 0 idle, 1 current, 2 held
    };

    explicit CPlayListRows(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void insertPlayListRow(int row, int number, const QString& title, const PlayListItem* item);
    const PlayListItem* rowItem(int row) const;
    int findRow(const PlayListItem* item, int hint) const;
    int rowState(int row) const;
    void setRowState(int row, int image);
    // Copies the row's item's remarks again.
    void refreshRemarks(int row);
    // rows: ascending, distinct, in range.
    void takeRows(const std::vector<int>& rows);
    void setRowNumbers(int firstRow, const std::vector<int>& numbers);
    // Icons for the state images 0, 1, 2; a state without an icon shows none.
    void setStateIcons(const QList<QIcon>& icons);
    const QList<QIcon>& stateIcons() const { return m_stateIcons; }

private:
    struct Row {
        QString number;
        QString title;
        const PlayListItem* item;
        int state;
        QString remarks; // the item's, copied when the row is made
    };

    bool validRow(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }

    std::vector<Row> m_rows;
    QList<QIcon> m_stateIcons;
};
