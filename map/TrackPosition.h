#pragma once

#include "gps/GpsTrack.h"
#include "map/BrowserPort.h"
#include "map/ControlTextPort.h"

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
    CTrackPosition(const CGpsTrack& track, PlayClock clock, IControlTextPort& controls, IBrowserPort& browser,
                   std::string pagePath = {});

    // Mode 0 (a movie was just opened): writes the track's map page and loads it.
    // Any other mode (a timer tick): moves the page's car marker. An empty track changes
    // nothing on screen.
    void ShowTrackPosition(int mode);

    // The six lowest decimal digits of value, one per readout control.
    void ShowReadout(int value);

private:
    void ShowAngle(int controlId, double angle, int negative);

    const CGpsTrack& m_track;
    PlayClock m_clock;
    IControlTextPort& m_controls;
    IBrowserPort& m_browser;
    std::string m_pagePath;
};
