// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/CommandPorts.h"

class QWidget;

// The commands' questions and reports as message boxes over the player window, captioned
// with the program's name unless the report brings its own caption.
class CMessageBoxPrompt final : public IUserPrompt {
public:
    explicit CMessageBoxPrompt(QWidget* window) : m_window(window) {}

    void Inform(const std::string& text) override;
    bool Confirm(const std::string& question) override;
    void ReportError(const std::string& caption, const std::string& text) override;

private:
    QWidget* m_window;
};
