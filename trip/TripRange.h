// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stretch of a drive the user marked (In and Out), in seconds on the drive's timeline:
// from the drive's first fix, the clock that Trip, the chart and the map share. It may
// span several clips. In is never after Out.
struct TripRange {
    double inSeconds = 0;
    double outSeconds = 0;

    double Length() const { return outSeconds - inSeconds; }
    bool Contains(double seconds) const { return seconds >= inSeconds && seconds <= outSeconds; }
};
