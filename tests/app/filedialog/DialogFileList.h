// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemView>
#include <QFileDialog>

#include <algorithm>
#include <string>
#include <vector>

// The view of the folder's files Qt's own file dialog shows: its list or its detail view.
inline QAbstractItemView* FileList(QFileDialog& dialog) {
    auto* list = dialog.findChild<QAbstractItemView*>("listView");
    return list && list->isVisible() ? list : dialog.findChild<QAbstractItemView*>("treeView");
}

// The names the dialog lists in the folder it shows, sorted.
inline std::vector<std::string> ListedNames(QFileDialog& dialog) {
    QAbstractItemView* view = FileList(dialog);
    std::vector<std::string> names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names.push_back(view->model()->index(row, 0, view->rootIndex()).data().toString().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}
