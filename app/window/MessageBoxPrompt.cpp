// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MessageBoxPrompt.h"

#include <QGuiApplication>
#include <QMessageBox>

// A modal box with only OK, over the player window and titled with the program's display name; it
// returns once the box is closed.
void CMessageBoxPrompt::Inform(const std::string& text) {
    QMessageBox::information(m_window, QGuiApplication::applicationDisplayName(),
                             QString::fromStdString(text), QMessageBox::Ok);
}

// True only for Yes; No or any other way out gives false.
bool CMessageBoxPrompt::Confirm(const std::string& question) {
    return QMessageBox::question(m_window, QGuiApplication::applicationDisplayName(),
                                 QString::fromStdString(question),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CMessageBoxPrompt::ReportError(const std::string& caption, const std::string& text) {
    // The caller's caption is used in place of the program's name.
    QMessageBox::critical(m_window, QString::fromStdString(caption), QString::fromStdString(text));
}
