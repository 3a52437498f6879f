// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trackgraph/TripPresenter.h"

#include "app/playlist/PlayList.h"
#include "app/trackgraph/TrackExportDialog.h"
#include "app/trackgraph/TrackGraph.h"
#include "map/NoTrackPage.h"
#include "map/TripMapOverlay.h"

#include <cmath>
#include <limits>

CTripPresenter::CTripPresenter(Ports ports, CTrackGraph& graph, CWebBrowser2& browser, TrackLoader loader)
    : m(std::move(ports)), m_graph(graph), m_overlay(std::make_unique<CTripMapOverlay>(browser)),
      m_cache(std::move(loader)), m_trip(std::make_shared<Trip>()) {
    connect(&graph, &CTrackGraph::seekRequested, this, &CTripPresenter::GoToTime);
    connect(&graph, &CTrackGraph::exportRequested, this, [this] { ExportTripTrack(&m_graph, *m_trip); });
    connect(m_overlay.get(), &CTripMapOverlay::fixChosen, this, [this](int clip, int fix) {
        GoTo({clip, fix});
    });
    // A new map page: the trip it shows must be the playing movie's, which may have changed
    // since the last tick.
    connect(m_overlay.get(), &CTripMapOverlay::pageReady, this, [this] {
        Refresh();
        m_overlay->Show(*m_trip);
    });
}

CTripPresenter::~CTripPresenter() = default;

CTripPresenter::Basis CTripPresenter::BasisNow(int first, int last) const {
    Basis basis;
    basis.count = m.playList.GetCount();
    basis.current = m.playList.GetCurrentIndex();
    // The rows just outside the trip decide whether it grows; those inside whether it shrinks.
    basis.first = std::max(0, first - 1);
    const int end = std::min(basis.count - 1, last + 1);
    for (int row = basis.first; row <= end; ++row) {
        const char* path = m.playList.GetItemPath(row);
        basis.paths.emplace_back(path ? path : "");
    }
    return basis;
}

void CTripPresenter::Refresh() {
    const int current = m.playList.GetCurrentIndex();
    const int count = m.playList.GetCount();
    if (current < 0 || current >= count)
        return; // nothing plays: the last trip stays on show
    const int first = m_trip->Empty() ? current : m_trip->clips.front().playListIndex;
    const int last = m_trip->Empty() ? current : m_trip->clips.back().playListIndex;
    if (!m_trip->Empty() && m_basis.current == current && BasisNow(first, last) == m_basis)
        return;

    std::vector<std::string> paths;
    paths.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row) {
        const char* path = m.playList.GetItemPath(row);
        paths.emplace_back(path ? path : "");
    }
    auto trip = std::make_shared<Trip>(BuildTrip(paths, current, m_cache));
    // Only the trip and its neighbours stay read.
    std::vector<std::string> keep;
    const int from = std::max(0, trip->clips.front().playListIndex - 1);
    const int to = std::min(count - 1, trip->clips.back().playListIndex + 1);
    for (int row = from; row <= to; ++row)
        keep.push_back(paths[std::size_t(row)]);
    m_cache.Keep(keep);
    m_basis = BasisNow(trip->clips.front().playListIndex, trip->clips.back().playListIndex);
    m_trip = std::move(trip);
    m_graph.Plot().SetTrip(m_trip);
    m_overlay->Show(*m_trip);
}

void CTripPresenter::OnTick() {
    Refresh();
    MoveCursor();
}

void CTripPresenter::MoveCursor() {
    const int current = m.playList.GetCurrentIndex();
    const int clip = m_trip->ClipOfPlayListIndex(current);
    // A movie without GPS has no place on the drive's clock.
    if (clip < 0 || !m.isOpen() || !m_trip->clips[std::size_t(clip)].track ||
        !TrackHasPosition(*m_trip->clips[std::size_t(clip)].track)) {
        m_graph.Plot().SetCursorTime(std::numeric_limits<double>::quiet_NaN());
        return;
    }
    m_graph.Plot().SetCursorTime(TripTimeOfPlay(*m_trip, clip, m.position(), m.duration()));
}

void CTripPresenter::GoToTime(double tripSeconds) {
    GoTo(FixAtTripTime(*m_trip, tripSeconds));
}

void CTripPresenter::GoTo(TripFix fix) {
    if (!fix.Valid() || fix.clip >= int(m_trip->clips.size()))
        return;
    // The trip may be worked out again once the movie opens: hold on to what was chosen.
    const std::shared_ptr<const Trip> trip = m_trip;
    const TripClip& clip = trip->clips[std::size_t(fix.clip)];
    if (clip.playListIndex != m.playList.GetCurrentIndex() || !m.isOpen()) {
        const char* path = m.playList.GetItemPath(clip.playListIndex);
        if (!path || clip.path != path || !m.openItem(clip.playListIndex))
            return;
    }
    const int count = clip.track ? clip.track->count : 0;
    m.seek(PlayPositionOfFix(fix.fix, count, m.duration()));
    OnTick();
}
