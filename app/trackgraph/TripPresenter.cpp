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

// Starts with an empty trip, so the first Refresh that finds a playing row always builds one and
// clears the range. The map overlay is owned here, and the chart's and map's requests are wired to
// the presenter's own methods.
CTripPresenter::CTripPresenter(Ports ports, CTrackGraph& graph, CWebBrowser2& browser, TrackLoader loader)
    : m(std::move(ports)), m_graph(graph), m_overlay(std::make_unique<CTripMapOverlay>(browser)),
      m_cache(std::move(loader)), m_trip(std::make_shared<Trip>()) {
    // The chart asks in trip seconds, which GoToTime turns into a fix.
    connect(&graph, &CTrackGraph::seekRequested, this, &CTripPresenter::GoToTime);
    // The export writes the trip shown at the moment of the click, with the chart as the dialog's
    // parent.
    connect(&graph, &CTrackGraph::exportRequested, this, [this] { ExportTripTrack(&m_graph, *m_trip); });
    // New thresholds can change which events exist; FindEvents gives them to the chart, and the
    // map is drawn again with them.
    connect(&graph, &CTrackGraph::thresholdsChanged, this, [this] {
        FindEvents();
        m_overlay->Show(*m_trip, m_events, Range());
    });
    connect(&graph, &CTrackGraph::clearRangeRequested, this, [this] { SetRange(std::nullopt); });
    // A drag whose Out is not after its In clears the range, since SetRange keeps only Out > In.
    connect(&graph.Plot(), &CTrackPlot::rangeDragged, this, [this](TripRange range) { SetRange(range); });
    // The map's clip and fix indices go straight to GoTo, which drops any outside the trip.
    connect(m_overlay.get(), &CTripMapOverlay::fixChosen, this, [this](int clip, int fix) {
        GoTo({clip, fix});
    });
    // A new map page: the trip it shows must be the playing movie's, which may have changed
    // since the last tick.
    connect(m_overlay.get(), &CTripMapOverlay::pageReady, this, [this] {
        Refresh();
        // Drawn even when Refresh found nothing new, as a fresh page holds no drawing yet.
        m_overlay->Show(*m_trip, m_events, Range());
    });
}

CTripPresenter::~CTripPresenter() = default;

// Example: a trip on rows 3 to 5 of a ten-row list gives first 2 and paths of rows 2 to 6; at the
// list's edges the span is clamped, so a trip on rows 0 to 2 gives first 0.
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
    // Before any trip exists, the playing row stands in for the trip's first and last rows.
    const int first = m_trip->Empty() ? current : m_trip->clips.front().playListIndex;
    const int last = m_trip->Empty() ? current : m_trip->clips.back().playListIndex;
    // The trip is worked out again only when the playing row, the row count or a path on or around
    // the trip differs from what it was built from.
    if (!m_trip->Empty() && m_basis.current == current && BasisNow(first, last) == m_basis)
        return;

    std::vector<std::string> paths;
    paths.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row) {
        const char* path = m.playList.GetItemPath(row);
        // A row without a path is kept as an empty string, so indices stay equal to playlist rows.
        paths.emplace_back(path ? path : "");
    }
    auto trip = std::make_shared<Trip>(BuildTrip(paths, current, m_cache));
    // Only the trip and its neighbours stay read.
    std::vector<std::string> keep;
    // One row either side of the trip is kept as well, the same span BasisNow compares.
    const int from = std::max(0, trip->clips.front().playListIndex - 1);
    const int to = std::min(count - 1, trip->clips.back().playListIndex + 1);
    for (int row = from; row <= to; ++row)
        keep.push_back(paths[std::size_t(row)]);
    m_cache.Keep(keep);
    // Taken from the new trip's own rows, so the next tick compares against exactly what this one
    // used.
    m_basis = BasisNow(trip->clips.front().playListIndex, trip->clips.back().playListIndex);
    // The range belongs to its drive: kept while the same drive plays on (its clock starts
    // with the same clip), let go when another one plays.
    if (m_trip->Empty() || m_trip->clips.front().path != trip->clips.front().path ||
        m_trip->startUnix != trip->startUnix)
        m_in = m_out = std::nullopt;
    // Replaced only after the range test above, which needs the old trip.
    m_trip = std::move(trip);
    m_graph.Plot().SetTrip(m_trip);
    // Order matters: events are found on the new trip, and Range may read the new trip's Duration.
    FindEvents();
    m_graph.Plot().SetRange(Range());
    m_overlay->Show(*m_trip, m_events, Range());
}

void CTripPresenter::FindEvents() {
    const HarshThresholds thresholds = m_graph.Thresholds();
    m_events = FindHarshEvents(*m_trip, thresholds);
    m_graph.Plot().SetEvents(m_events, thresholds.impactG);
}

// NaN when the playing row is outside the trip, no movie is open, or its clip has no track with a
// position; otherwise the movie's ms position and duration are placed on the trip's clock.
double CTripPresenter::PlayTripTime() const {
    const int clip = m_trip->ClipOfPlayListIndex(m.playList.GetCurrentIndex());
    if (clip < 0 || !m.isOpen() || !m_trip->clips[std::size_t(clip)].track ||
        !TrackHasPosition(*m_trip->clips[std::size_t(clip)].track))
        return std::numeric_limits<double>::quiet_NaN();
    return TripTimeOfPlay(*m_trip, clip, m.position(), m.duration());
}

bool CTripPresenter::GoToNextEvent() {
    const double now = PlayTripTime();
    // With no place on the clock, the search starts at -kEventLeadSeconds rather than NaN.
    const int next = NextEvent(m_events, std::isfinite(now) ? now : -kEventLeadSeconds);
    if (next < 0)
        return false;
    GoToTime(EventLeadIn(m_events[std::size_t(next)]));
    return true;
}

bool CTripPresenter::GoToPreviousEvent() {
    const double now = PlayTripTime();
    if (!std::isfinite(now))
        return false;
    const int previous = PreviousEvent(m_events, now);
    if (previous < 0)
        return false;
    GoToTime(EventLeadIn(m_events[std::size_t(previous)]));
    return true;
}

// Example: with Out at 50, In marked at 60 (or at 50) drops the Out, and the range runs from 60 to
// the trip's end.
void CTripPresenter::MarkIn() {
    const double now = PlayTripTime();
    if (!std::isfinite(now))
        return;
    m_in = now;
    if (m_out && *m_out <= now)
        m_out.reset();
    ShowRange();
}

// Example: with In at 40, Out marked at 30 drops the In, and the range runs from the trip's start
// to 30.
void CTripPresenter::MarkOut() {
    const double now = PlayTripTime();
    if (!std::isfinite(now))
        return;
    m_out = now;
    if (m_in && *m_in >= now)
        m_in.reset();
    ShowRange();
}

void CTripPresenter::SetRange(std::optional<TripRange> range) {
    m_in = m_out = std::nullopt;
    if (range && range->outSeconds > range->inSeconds) {
        m_in = range->inSeconds;
        m_out = range->outSeconds;
    }
    ShowRange();
}

std::optional<TripRange> CTripPresenter::Range() const {
    if (!m_in && !m_out)
        return std::nullopt;
    // Example: only In at 30 on a 600-second trip gives 30 to 600; only Out at 90 gives 0 to 90.
    return TripRange{m_in.value_or(0.0), m_out.value_or(m_trip->Duration())};
}

void CTripPresenter::ShowRange() {
    m_graph.Plot().SetRange(Range());
    m_overlay->Show(*m_trip, m_events, Range());
}

void CTripPresenter::OnTick() {
    // Refresh comes first, so the cursor is placed on the current trip.
    Refresh();
    MoveCursor();
}

void CTripPresenter::MoveCursor() {
    // A movie without GPS has no place on the drive's clock: NaN hides the cursor.
    m_graph.Plot().SetCursorTime(PlayTripTime());
}

void CTripPresenter::GoToTime(double tripSeconds) {
    GoTo(FixAtTripTime(*m_trip, tripSeconds));
}

// A fix that is not valid or whose clip is past the trip's end is dropped.
void CTripPresenter::GoTo(TripFix fix) {
    if (!fix.Valid() || fix.clip >= int(m_trip->clips.size()))
        return;
    // The trip may be worked out again once the movie opens: hold on to what was chosen.
    const std::shared_ptr<const Trip> trip = m_trip;
    const TripClip& clip = trip->clips[std::size_t(fix.clip)];
    // Another movie is opened only when it is needed; if that row's path no longer matches the
    // clip's, or opening fails, nothing is sought.
    if (clip.playListIndex != m.playList.GetCurrentIndex() || !m.isOpen()) {
        const char* path = m.playList.GetItemPath(clip.playListIndex);
        if (!path || clip.path != path || !m.openItem(clip.playListIndex))
            return;
    }
    // A clip without a track counts as zero fixes for the play position.
    const int count = clip.track ? clip.track->count : 0;
    m.seek(PlayPositionOfFix(fix.fix, count, m.duration()));
    // The trip and cursor follow the new position at once rather than at the next tick.
    OnTick();
}
