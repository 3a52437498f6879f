// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/TrackPosition.h"

#include "gps/TrackRecord.h"
#include "map/FixedNumber.h"
#include "map/MapPage.h"
#include "map/NoTrackPage.h"

#include <cmath>
#include <utility>

namespace {

std::int64_t Read(const std::function<std::int64_t()>& source) {
    return source ? source() : 0;
}

} // namespace

CTrackPosition::CTrackPosition(const CGpsTrack& track, PlayClock clock, IReadoutPort& readouts,
                               IBrowserPort& browser, std::string pagePath)
    : m_track(track), m_clock(std::move(clock)), m_readouts(readouts), m_browser(browser),
      m_pagePath(pagePath.empty() ? GetMapPagePath() : std::move(pagePath)) {}

void CTrackPosition::ShowTrackPosition(int mode) {
    // A movie without GPS: nothing of the movie before may stay on show, neither its
    // readouts nor its map. A page that cannot be written leaves a blank one.
    if (mode == 0 && !TrackHasPosition(m_track)) {
        ClearReadouts();
        m_browser.Navigate(WriteNoTrackPage(m_pagePath) ? m_pagePath : "about:blank");
        return;
    }
    if (m_track.count <= 0 || !m_track.records)
        return;
    const int index = SelectTrackRecord(Read(m_clock.position), Read(m_clock.duration), m_track.count);
    const GpsRecord& record = m_track.records[index];

    ShowAngle(1, record.angle1, m_track.negativeAngle1);
    ShowAngle(2, record.angle2, m_track.negativeAngle2);
    ShowReadout(record.readout);

    if (mode == 0) {
        if (WriteMapPage(m_track, m_pagePath))
            m_browser.Navigate(m_pagePath);
        return;
    }
    // Before its first fix the camera logs 0, 0: the car stays on the start marker
    // rather than jumping into the ocean off Africa.
    if (record.latitude == 0 && record.longitude == 0)
        return;
    // Fails while the page is still loading; the next tick sends a newer position. Posted,
    // not awaited: the answer is never read, and a page busy drawing the map must not hold
    // up the play timer. "%f" whatever the process locale: LatLng wants a decimal point.
    m_browser.PostScriptFunction("moveTo", {FormatFixed6(record.latitude), FormatFixed6(record.longitude)});
}

void CTrackPosition::ShowReadout(int value) {
    for (int place = 0; place < kReadoutDigits; ++place) {
        m_readouts.ShowDigit(place, value % 10);
        value /= 10;
    }
}

void CTrackPosition::ClearReadouts() {
    m_readouts.ShowAngle(1, "0\u00B0");
    m_readouts.ShowAngle(2, "0\u00B0");
    ShowReadout(0);
}

void CTrackPosition::ShowAngle(int which, double angle, int negative) {
    // Whole degrees; a reading that is no number at all shows as 0.
    const int degrees = std::isfinite(angle) && std::fabs(angle) < 1e9 ? int(angle) : 0;
    m_readouts.ShowAngle(which, (negative ? "-" : "") + std::to_string(degrees) + "\u00B0");
}
