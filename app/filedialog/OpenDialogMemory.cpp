// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filedialog/OpenDialogMemory.h"

#include "app/filedialog/StartFolder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>

namespace {

const QString kFolderKey = QStringLiteral("OpenDialog/folder");
const QString kFilterKey = QStringLiteral("OpenDialog/filter");

// The same file the Track Chart keeps its place in.
QSettings PlayerSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("rovana"),
                     QStringLiteral("rovana"));
}

} // namespace

void RestoreOpenDialog(QFileDialog& dialog) {
    const QSettings settings = PlayerSettings();
    // A dialog that shows its filters' labels only answers with the label: "All File(*.*)"
    // for "All File(*.*) (*)".
    const QString filter = settings.value(kFilterKey).toString();
    for (const QString& nameFilter : dialog.nameFilters()) {
        if (!filter.isEmpty() &&
            (nameFilter == filter || nameFilter.startsWith(filter + QLatin1String(" (")))) {
            dialog.selectNameFilter(nameFilter);
            break;
        }
    }
    const std::string folder =
        StartFolder(QFile::encodeName(settings.value(kFolderKey).toString()).toStdString());
    // The first time, the user's home rather than the current folder: once a movie has
    // played, that is the program's own folder.
    dialog.setDirectory(folder.empty() ? QDir::homePath()
                                       : QFile::decodeName(QByteArray::fromStdString(folder)));
}

void RememberOpenDialog(const QFileDialog& dialog) {
    QSettings settings = PlayerSettings();
    settings.setValue(kFolderKey, dialog.directory().absolutePath());
    settings.setValue(kFilterKey, dialog.selectedNameFilter());
}
