// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/CutShortMovie.h"

#include <string>
#include <vector>

// The one table of files and what they are: a movie cut short, a whole one, or none. The
// player's tests and repair's tests both read it, so the player offers to repair exactly
// what repair takes.
struct CutShortCase {
    const char* what;
    std::string bytes;
    MovieShape shape;
};
const std::vector<CutShortCase>& CutShortCases();

// The boxes a camera may write first, before its media data.
inline constexpr const char* kFirstBoxes[] = {"ftyp", "free", "skip", "wide", "mdat"};

// A movie whose top-level boxes begin with a file type box, made to begin with the given
// box instead, as an older camera writes it: "free", "skip" take the file type's place,
// "wide" stands alone before the rest, "mdat" starts the file itself. The media data is
// left as it was; a movie cut short has no index whose offsets could move.
std::string WithFirstBox(const std::string& movie, const std::string& type);
