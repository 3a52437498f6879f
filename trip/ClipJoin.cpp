// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trip/ClipJoin.h"

#include "base/AsciiCase.h"

#include <cctype>

namespace {

// Both names need a number and must agree in folder, prefix and extension (ignoring case). Digit
// counts are not compared, so CLIP9.MOV then CLIP10.MOV join. The UINT64_MAX test keeps + 1 from
// wrapping to 0.
bool NumberedAfter(const std::string& before, const std::string& after) {
    const NumberedName a = SplitNumberedName(before), b = SplitNumberedName(after);
    return a.number && b.number && a.folder == b.folder && a.prefix == b.prefix &&
           SameLettersAnyCase(a.extension, b.extension) && *a.number != UINT64_MAX &&
           *b.number == *a.number + 1;
}

} // namespace

NumberedName SplitNumberedName(const std::string& path) {
    NumberedName name;
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    name.folder = path.substr(0, nameStart);
    std::string file = path.substr(nameStart);
    const std::size_t dot = file.find_last_of('.');
    // dot > 0 keeps a name whose only dot comes first, like '.MOV', whole as the prefix.
    if (dot != std::string::npos && dot > 0) {
        name.extension = file.substr(dot);
        file.resize(dot);
    }
    std::size_t end = file.size();
    // Skips trailing non-digits so that the last run of digits is found. 'CAM12_A' gives begin 3,
    // end 5 and prefix 'CAM#_A'.
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(file[end - 1])))
        --end;
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(file[begin - 1])))
        --begin;
    // Numbers past 19 digits would overflow; no camera counts that far.
    if (end == begin || end - begin > 19) {
        // With no digits or too many, the whole base name is the prefix and number stays empty.
        name.prefix = file;
        return name;
    }
    name.prefix = file.substr(0, begin) + '#' + file.substr(end);
    // Nineteen nines, about 1e19, is below 2^64, about 1.8e19, so this loop cannot overflow.
    std::uint64_t number = 0;
    for (std::size_t i = begin; i < end; ++i)
        number = number * 10 + std::uint64_t(file[i] - '0');
    name.number = number;
    name.digits = end - begin;
    return name;
}

bool ClipsJoin(const ClipSpan& before, const ClipSpan& after) {
    // When both sides have times, the times alone decide, even if the names look consecutive. A
    // negative gap, where the next clip starts before this one ends, never joins.
    if (before.lastFixUnix && after.firstFixUnix) {
        const std::int64_t gap = *after.firstFixUnix - *before.lastFixUnix;
        return gap >= 0 && gap <= kTripJoinSeconds;
    }
    return NumberedAfter(before.path, after.path);
}

TripBounds TripAround(const std::vector<ClipSpan>& clips, int index) {
    TripBounds bounds{index, index};
    if (index < 0 || index >= int(clips.size()))
        return bounds;
    // Walks outward one neighbour at a time, so on each side the trip stops at the first pair that
    // does not join.
    while (bounds.first > 0 && ClipsJoin(clips[bounds.first - 1], clips[bounds.first]))
        --bounds.first;
    while (bounds.last + 1 < int(clips.size()) && ClipsJoin(clips[bounds.last], clips[bounds.last + 1]))
        ++bounds.last;
    return bounds;
}

std::vector<int> TripStarts(const std::vector<ClipSpan>& clips) {
    std::vector<int> starts;
    // An empty playlist gives no starts. Otherwise index 0 always starts a trip.
    for (int i = 0; i < int(clips.size()); ++i)
        if (i == 0 || !ClipsJoin(clips[i - 1], clips[i]))
            starts.push_back(i);
    return starts;
}
