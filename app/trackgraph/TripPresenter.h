// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/HarshEvents.h"
#include "trip/Trip.h"
#include "trip/TripRange.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPlayList;
class CTrackGraph;
class CTripMapOverlay;
class CWebBrowser2;

// Keeps the trip of the playing movie in step with the playlist, and shows it: on the
// Track Chart with a cursor at the play position, and on the movie's map page under its
// track. A click in the chart or on the map's lines goes to that fix, opening its movie
// first when another one plays. It finds the trip's harsh events (N and Shift+N go to
// them) and keeps the range marked In to Out on it, shown on both.
class CTripPresenter final : public QObject {
    Q_OBJECT

public:
    struct Ports {
        CPlayList& playList;
        std::function<bool()> isOpen;              // a movie is open in the player
        std::function<std::int64_t()> position;    // of the playing movie, ms
        std::function<std::int64_t()> duration;    // ms
        std::function<bool(int row)> openItem;     // opens and plays the playlist's row
        std::function<void(std::int32_t ms)> seek; // seeks the movie and shows the track there
    };

    CTripPresenter(Ports ports, CTrackGraph& graph, CWebBrowser2& browser,
                   TrackLoader loader = LoadMovieTrack);
    ~CTripPresenter() override;

    // Every tick of the play loop: the trip follows the playlist, the cursor the movie.
    void OnTick();
    // Works the trip out again when the playlist or the playing movie changed.
    void Refresh();
    // Goes to a fix of the trip shown.
    void GoTo(TripFix fix);
    void GoToTime(double tripSeconds);

    std::shared_ptr<const Trip> CurrentTrip() const { return m_trip; }

    // The trip's harsh events at the chart's thresholds, in time order.
    const std::vector<HarshEvent>& Events() const { return m_events; }
    // Goes to the next or previous event, kEventLeadSeconds before it; false when there is
    // none that way.
    bool GoToNextEvent();
    bool GoToPreviousEvent();

    // The play position on the trip's clock; NaN when the playing movie has no place on it.
    double PlayTripTime() const;
    // In and Out at the play position. An In after the Out (or an Out before the In) lets
    // go of the other end.
    void MarkIn();
    void MarkOut();
    // Sets the range outright (a drag in the chart), or clears it.
    void SetRange(std::optional<TripRange> range);
    // The range marked on the trip's clock: In to Out; with only In set, In to the trip's
    // end; with only Out, the trip's start to Out. None when neither is set. It may span
    // clips; it is let go when another drive plays.
    std::optional<TripRange> Range() const;

private:
    // What the trip was worked out from: the playing row and the rows around the trip.
    struct Basis {
        int count = -1, current = -1;
        int first = 0;
        std::vector<std::string> paths; // rows first .. first + size - 1
        bool operator==(const Basis&) const = default;
    };
    Basis BasisNow(int first, int last) const;
    void MoveCursor();
    void FindEvents();
    void ShowRange();

    Ports m;
    CTrackGraph& m_graph;
    std::unique_ptr<CTripMapOverlay> m_overlay;
    CTrackCache m_cache;
    std::shared_ptr<const Trip> m_trip;
    Basis m_basis;
    std::vector<HarshEvent> m_events;
    std::optional<double> m_in, m_out;
};
