#pragma once

#include <string>

// Shows the engine's failure reports to the user. The desktop one is a modal message box;
// tests inject one that records what it was asked to show.
class IPlayerErrorReporter {
public:
    virtual ~IPlayerErrorReporter() = default;
    // True when the user's language is Chinese (China); asked again at every report.
    virtual bool IsChineseLocale() const = 0;
    // Shows the text with an error icon and an OK button; returns the button pressed
    // (IDOK, 1, for the only one there is).
    virtual int ShowError(const std::string& caption, const std::string& text) = 0;
};

inline constexpr int IDOK = 1;
