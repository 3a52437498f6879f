// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filedialog/SuffixFollowsFilter.h"

#include <QFileInfo>
#include <QStringList>

#include <utility>

// The handler is tied to the dialog as its context object, so it goes when the dialog does;
// suffixOf is moved into it and called on each filter pick.
void MakeSuffixFollowFilter(QFileDialog& dialog, std::function<QString(const QString& filter)> suffixOf) {
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixOf = std::move(suffixOf)](const QString& filter) {
                         const QString suffix = suffixOf(filter);
                         dialog.setDefaultSuffix(suffix);
                         const QStringList chosen = dialog.selectedFiles();
                         // completeBaseName drops only the last extension, so "clip.part.mp4"
                         // becomes "clip.part.mov"; with no file chosen only the default suffix
                         // changes.
                         if (!chosen.isEmpty())
                             dialog.selectFile(QFileInfo(chosen.first()).completeBaseName() +
                                               QLatin1Char('.') + suffix);
                     });
}
