// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/ByteSource.h"

#include <cstdint>
#include <string>
#include <vector>

// Whether a file is a movie whose recording was cut short: media data with no index
// after it, as a camera leaves one when the power goes. The player offers to repair
// exactly the movies that repair accepts, so both ask this one question.

enum class MovieShape {
    kCutShort, // media data and no index: can be repaired
    kWhole,    // it has its index
    kEmpty,
    kNotAMovie,
};

struct CutShortLayout {
    std::vector<std::uint8_t> ftyp; // the file's own file type box, when it has one
    std::uint64_t dataBegin = 0;    // the media data's payload
    std::uint64_t dataEnd = 0;      // its end, or the file's end when the data was cut short
};

// Reads only the top-level box headers (and a file type box of at most 4 KiB).
MovieShape ExamineMovie(const CByteSource& source, CutShortLayout* layout);

// True when the file at path is a movie cut short; false for anything it cannot read.
bool IsCutShortMovieFile(const std::string& path);
