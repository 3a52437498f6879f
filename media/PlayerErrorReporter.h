// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Shows the engine's failure reports to the user. The window's reporter is a modal message
// box; tests inject one that records what it was asked to show.
class IPlayerErrorReporter {
public:
    virtual ~IPlayerErrorReporter() = default;
    // True when the user's language is Chinese (China); asked again at every report.
    virtual bool IsChineseLocale() const = 0;
    // Shows the text as an error and returns once the user has seen it.
    virtual void ShowError(const std::string& caption, const std::string& text) = 0;
};
