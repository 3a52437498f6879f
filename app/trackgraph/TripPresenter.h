// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/Trip.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPlayList;
class CTrackGraph;
class CTripMapOverlay;
class CWebBrowser2;

// Keeps the trip of the playing movie in step with the playlist, and shows it: on the
// Track Chart with a cursor at the play position, and on the movie's map page under its
// track. A click in the chart or on the map's lines goes to that fix, opening its movie
// first when another one plays.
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

    Ports m;
    CTrackGraph& m_graph;
    std::unique_ptr<CTripMapOverlay> m_overlay;
    CTrackCache m_cache;
    std::shared_ptr<const Trip> m_trip;
    Basis m_basis;
};
