// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"
#include "map/BrowserPort.h"
#include "map/ReadoutPort.h"

#include <cstdint>
#include <functional>
#include <string>

// The playing movie's clock as the engine reports it, in milliseconds.
struct PlayClock {
    std::function<std::int64_t()> position;
    std::function<std::int64_t()> duration;
};

// Shows where in the track the car is at the play position: the angle and six-digit
// readouts, and the map page's car marker. Keeps no state of its own; the record is
// chosen afresh from the play position on every call.
class CTrackPosition final {
public:
    // pagePath: where the map page is written and loaded from (GetMapPagePath when empty).
    CTrackPosition(const CGpsTrack& track, PlayClock clock, IReadoutPort& readouts, IBrowserPort& browser,
                   std::string pagePath = {});

    // Mode 0 (a movie was just opened): writes the track's map page and loads it; for an
    // empty track, or one without a single position, the page that says the movie has no
    // GPS, with the readouts at 0. Any other mode (a timer tick): moves the page's car
    // marker; with an empty track it changes nothing.
    void ShowTrackPosition(int mode);

    // The six lowest decimal digits of value, one per readout digit.
    void ShowReadout(int value);
    // Both angles at 0 degrees and the readout at 0, as after Stop.
    void ClearReadouts();

private:
    void ShowAngle(int which, double angle, int negative);

    const CGpsTrack& m_track;
    PlayClock m_clock;
    IReadoutPort& m_readouts;
    IBrowserPort& m_browser;
    std::string m_pagePath;
};
