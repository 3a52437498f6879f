// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A stretch of one movie, in seconds of that movie.
struct ClipPiece {
    std::string path;
    double inSeconds = 0;
    double outSeconds = 0;
};

// What the stretches of a range come to once read from their movies: the stretches as they
// will be written (each In moved back to the key frame at or before it, each Out kept
// inside its movie), and the bytes of the pictures and sound that fall in them.
struct RemuxPlan {
    std::vector<ClipPiece> pieces;
    std::vector<double> movieSeconds; // the whole length of each piece's movie
    std::uint64_t mediaBytes = 0;
    std::uint64_t packets = 0;
    std::string problem; // empty when the pieces can be written as one movie
};

// Reads the movies' indexes (no media data): which key frame each stretch starts at, how
// much it holds, and whether the movies can be joined without re-encoding (the same kind of
// pictures and sound, the same camera settings).
RemuxPlan PlanRemux(const std::vector<ClipPiece>& pieces);

// The length of a movie in seconds; 0 when it cannot be read.
double MovieSeconds(const std::string& path);

enum class RemuxOutcome { kWritten, kCancelled, kNoSpace, kFailed };

struct RemuxResult {
    RemuxOutcome outcome = RemuxOutcome::kFailed;
    std::string message;           // why, for the user, when not written
    std::uint64_t bytesNeeded = 0; // what the movie needs on the disk
};

struct RemuxOptions {
    std::function<void(double done)> progress; // 0..1, from the thread that writes
    const std::atomic<bool>* cancel = nullptr;
    // Top-level boxes appended after the movie's own (a track of the movie's GPS).
    std::string trailingBoxes;
    // Called once the movie is complete and on the disk under its temporary name, just
    // before it takes its own: false stops the export and removes the movie.
    std::function<bool()> beforeCommit;
};

// Writes the planned pieces as one movie at target: the first video and the first sound
// stream of the movies, their packets copied as they are, the timestamps of each piece
// running on from the end of the one before. The movie is written under a temporary name
// beside target, synced, and only then named target, never over a file that exists;
// cancelled or failed, nothing is left behind.
RemuxResult WriteRemux(const RemuxPlan& plan, const std::string& target, const RemuxOptions& options);

// The bytes a movie of the plan needs on the disk: its packets, its index, the boxes after.
std::uint64_t RemuxBytesNeeded(const RemuxPlan& plan, std::size_t trailingBytes);
