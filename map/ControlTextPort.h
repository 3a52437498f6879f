#pragma once

#include <string>

// The main window's controls as the track display writes them: a text (UTF-8) by
// control id. The window implements it; tests record what was written.
class IControlTextPort {
public:
    virtual void SetControlText(int controlId, const std::string& text) = 0;

protected:
    ~IControlTextPort() = default;
};

// The readouts that follow the selected track record.
namespace ReadoutControl {
inline constexpr int kAngle1 = 1030;
inline constexpr int kAngle2 = 1031;
inline constexpr int kDigit100000 = 1032; // the six-digit readout, highest digit first
inline constexpr int kDigit1 = 1037;
} // namespace ReadoutControl
