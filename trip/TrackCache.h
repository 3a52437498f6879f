// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"
#include "trip/ClipJoin.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Reads the track of a movie into `track` (emptied first), as the player does when it
// opens the movie.
using TrackLoader = std::function<void(CGpsTrack& track, const std::string& moviePath)>;

// The player's own loader: the camera's log found from the movie's path.
void LoadMovieTrack(CGpsTrack& track, const std::string& moviePath);

// The tracks of the movies around the playing one, read once per path: a trip is worked
// out again whenever the playlist changes, and the logs of a day's drive are many.
class CTrackCache final {
public:
    explicit CTrackCache(TrackLoader loader = LoadMovieTrack) : m_loader(std::move(loader)) {}

    // The movie's track, read on first use; never null (empty when it has no log).
    std::shared_ptr<const CGpsTrack> Track(const std::string& moviePath);
    // Its first and last fix's date and time, where the source gives them.
    const ClipSpan& Span(const std::string& moviePath);
    // Forgets every movie but these (the trip shown and its neighbours).
    void Keep(const std::vector<std::string>& moviePaths);
    // Forgets everything: the logs may have changed on disk.
    void Clear() { m_entries.clear(); }
    std::size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        std::shared_ptr<const CGpsTrack> track;
        ClipSpan span;
    };
    Entry& Load(const std::string& moviePath);

    TrackLoader m_loader;
    std::unordered_map<std::string, Entry> m_entries;
};
