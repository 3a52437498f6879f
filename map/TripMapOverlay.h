// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/HarshEvents.h"
#include "trip/Trip.h"
#include "trip/TripRange.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

class CWebBrowser2;

// The rest of the playing movie's drive on its map page, with its harsh events and the
// range marked on it: handed to the map script's own rovanaShowTrip once the page has
// loaded, and the fixes the user clicks on the lines told back as fixChosen.
class CTripMapOverlay final : public QObject {
    Q_OBJECT

public:
    explicit CTripMapOverlay(CWebBrowser2& browser, QObject* parent = nullptr);

    // The trip to show on the page: sent now when the page is ready and differs from what
    // it shows, else once the next page has loaded.
    void Show(const Trip& trip, const std::vector<HarshEvent>& events = {},
              std::optional<TripRange> range = std::nullopt);

signals:
    // A page finished loading: the trip may be asked for afresh before it is sent.
    void pageReady();
    // The user clicked the map's line of clip `clip` of the trip last shown, nearest fix `fix`.
    void fixChosen(int clip, int fix);

private:
    void Send();

    QPointer<CWebBrowser2> m_browser;
    std::string m_json;
    int m_clips = 0;
    std::vector<int> m_fixCounts;
    quint64 m_sentGeneration = 0;
    std::string m_sentJson;
};
