// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The window's readouts as the track display writes them, in the track's terms: the two
// angles of the log and the six lowest digits of the readout value. The window knows which
// of its controls shows each; tests record what was shown.
class IReadoutPort {
public:
    // which: 1 or 2, the log's first or second angle; text as shown ("-60°").
    virtual void ShowAngle(int which, const std::string& text) = 0;
    // place: 0 for the units digit up to 5 for the highest; digit: 0 to 9.
    virtual void ShowDigit(int place, int digit) = 0;

protected:
    ~IReadoutPort() = default;
};

// How many digits the readout shows.
inline constexpr int kReadoutDigits = 6;
