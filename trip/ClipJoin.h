// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What joining needs to know of one movie of the playlist: its path, and the date and
// time of its first and last fix where its GPS source tells them.
struct ClipSpan {
    std::string path;
    std::optional<std::int64_t> firstFixUnix; // UTC seconds since 1970
    std::optional<std::int64_t> lastFixUnix;
};

// A camera starts the next clip of a drive the moment it closes the last one; a pause of
// more than half a minute (the car parked, the camera off) starts a new drive.
inline constexpr std::int64_t kTripJoinSeconds = 30;

// True when `after`, next to `before` in the playlist, continues its drive: its first fix
// comes at most kTripJoinSeconds after the last fix of `before` (the same second counts).
// Without times on both, the names decide: the same folder, the same name around a number
// one higher, the same extension (AMBA0001.MOV, AMBA0002.MOV).
bool ClipsJoin(const ClipSpan& before, const ClipSpan& after);

// The name of a movie split around its last run of digits: "AMBA0012.MOV" gives the
// folder, "AMBA", 12 (with 4 digits) and ".MOV". No digits: no number.
struct NumberedName {
    std::string folder, prefix, extension;
    std::optional<std::uint64_t> number;
    std::size_t digits = 0;
};
NumberedName SplitNumberedName(const std::string& path);

// The first and last playlist index of the trip that holds index, over the spans of the
// whole playlist in playlist order. Index outside the list: {index, index}.
struct TripBounds {
    int first = 0, last = 0;
};
TripBounds TripAround(const std::vector<ClipSpan>& clips, int index);

// Every trip of the playlist, in order: the index of each trip's first clip.
std::vector<int> TripStarts(const std::vector<ClipSpan>& clips);
