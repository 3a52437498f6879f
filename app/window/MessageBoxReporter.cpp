// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MessageBoxReporter.h"

#include "base/ChineseLocale.h"

#include <QMessageBox>
#include <QString>

bool MessageBoxReporter::IsChineseLocale() const {
    return ::IsChineseLocale();
}

void MessageBoxReporter::ShowError(const std::string& caption, const std::string& text) {
    // No owner window: the box stands on its own, as the reports come from the engine.
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.exec();
}
