// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/PlayerErrorReporter.h"

// The engine's reports as modal message boxes with the error icon and an OK button.
class MessageBoxReporter final : public IPlayerErrorReporter {
public:
    // Chinese texts are shown when the system's locale is Chinese as spoken in China
    // (for example LANG=zh_CN.UTF-8).
    bool IsChineseLocale() const override;
    void ShowError(const std::string& caption, const std::string& text) override;
};
