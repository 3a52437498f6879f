// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trip/TrackCache.h"

#include "gps/GpsSource.h"
#include "trip/ClipTimeline.h"

#include <unordered_set>

// Forwards to LoadMovieGps, which finds the camera's log from the movie's path.
void LoadMovieTrack(CGpsTrack& track, const std::string& moviePath) {
    LoadMovieGps(track, moviePath);
}

// A miss runs the loader once into a fresh track and stores the track with its span. A later call
// for the same path returns the stored entry, even when the loader left the track empty. The
// reference stays valid until Keep or Clear erases that path.
CTrackCache::Entry& CTrackCache::Load(const std::string& moviePath) {
    auto found = m_entries.find(moviePath);
    if (found != m_entries.end())
        return found->second;
    auto track = std::make_shared<CGpsTrack>();
    // Without a loader, the empty track is still cached and is never null.
    if (m_loader)
        m_loader(*track, moviePath);
    Entry entry{track, SpanOfTrack(moviePath, *track)};
    return m_entries.emplace(moviePath, std::move(entry)).first->second;
}

std::shared_ptr<const CGpsTrack> CTrackCache::Track(const std::string& moviePath) {
    return Load(moviePath).track;
}

const ClipSpan& CTrackCache::Span(const std::string& moviePath) {
    return Load(moviePath).span;
}

void CTrackCache::Keep(const std::vector<std::string>& moviePaths) {
    const std::unordered_set<std::string> keep(moviePaths.begin(), moviePaths.end());
    // Tracks already handed out stay alive with their holders, but a ClipSpan reference from Span
    // for an erased path is no longer valid.
    std::erase_if(m_entries, [&](const auto& entry) { return !keep.contains(entry.first); });
}
