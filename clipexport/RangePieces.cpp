// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipexport/RangePieces.h"

#include <algorithm>

namespace {

// The player takes each fix to last until the next; the last one a second.
constexpr double kLastFixSeconds = 1.0;

} // namespace

// Walks the movies keeping each one's start on the shared clock, and each movie that overlaps
// from..to gives the overlap in its own seconds. Example: two movies of 60 s, from 50 to 70, give
// 50..60 of the first and 0..10 of the second. A movie of length 0 or less gives no piece.
std::vector<ClipPiece> PiecesOfTimeline(const std::vector<MovieOnTimeline>& movies, double from, double to) {
    std::vector<ClipPiece> pieces;
    double start = 0;
    for (const MovieOnTimeline& movie : movies) {
        const double end = start + movie.seconds;
        if (to > start && from < end && movie.seconds > 0)
            pieces.push_back({movie.path, std::max(0.0, from - start), std::min(movie.seconds, to - start)});
        start = end;
    }
    return pieces;
}

double MoviePositionOfTripTime(const TripClip& clip, double movieSeconds, double tripSeconds) {
    const std::vector<double>& t = clip.seconds;
    // With no fixes, no length, or a time at or before the first fix, the position is the movie's
    // start.
    if (t.empty() || movieSeconds <= 0 || tripSeconds <= t.front())
        return 0;
    // upper_bound finds the first fix after the time, so i is the last fix at or before it; i
    // cannot underflow because the time is past the first fix.
    const auto after = std::upper_bound(t.begin(), t.end(), tripSeconds);
    const std::size_t i = std::size_t(after - t.begin()) - 1;
    // The last fix is taken to span kLastFixSeconds. Example: fixes at 0, 1, 2, 3 in a 60 s movie,
    // time 1.5: i is 1, within is 0.5, position (1 + 0.5) / 4 * 60 = 22.5 s.
    const double next = i + 1 < t.size() ? t[i + 1] : t[i] + kLastFixSeconds;
    // A next fix at the same time as fix i gives 0 instead of a division by zero.
    const double within = next > t[i] ? std::clamp((tripSeconds - t[i]) / (next - t[i]), 0.0, 1.0) : 0.0;
    return std::min(movieSeconds, (double(i) + within) / double(t.size()) * movieSeconds);
}

std::vector<ClipPiece> PiecesOfTripRange(const Trip& trip, const TripRange& range,
                                         const std::vector<double>& movieSeconds) {
    std::vector<ClipPiece> pieces;
    // A clip without fixes between two the range covers: the drive went on through it, and
    // the movie would jump without it.
    std::vector<ClipPiece> between;
    // Clips past the end of movieSeconds are ignored; one of length 0 or less is skipped without
    // clearing between, so it does not break a run of clips without fixes.
    for (std::size_t c = 0; c < trip.clips.size() && c < movieSeconds.size(); ++c) {
        const TripClip& clip = trip.clips[c];
        if (movieSeconds[c] <= 0)
            continue;
        if (clip.seconds.empty()) {
            // A clip without fixes is held only after a piece was taken, and joins the result only
            // when a later clip also gives a piece, so one at either end is dropped.
            if (!pieces.empty())
                between.push_back({clip.path, 0, movieSeconds[c]});
            continue;
        }
        // The clip's span on the trip clock runs kLastFixSeconds past its last fix, as its last
        // fix does in MoviePositionOfTripTime.
        const double start = clip.Start(), end = clip.End() + kLastFixSeconds;
        // A clip outside the range ends any run of fixless clips, so they are never spliced in
        // across a gap.
        if (range.outSeconds <= start || range.inSeconds >= end) {
            between.clear();
            continue;
        }
        const double in = MoviePositionOfTripTime(clip, movieSeconds[c], std::max(range.inSeconds, start));
        // A range reaching the end of the clip's span takes the movie to its end directly.
        const double out = range.outSeconds >= end
                               ? movieSeconds[c]
                               : MoviePositionOfTripTime(clip, movieSeconds[c], range.outSeconds);
        // An empty or reversed stretch adds nothing, and the fixless clips held before it are
        // dropped as well.
        if (out > in) {
            pieces.insert(pieces.end(), between.begin(), between.end());
            pieces.push_back({clip.path, in, out});
        }
        between.clear();
    }
    return pieces;
}
