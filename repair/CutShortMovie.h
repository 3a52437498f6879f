// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "repair/ByteSource.h"

#include <cstdint>
#include <string>
#include <vector>

// Whether a file is a movie whose recording was cut short: a file type box and media data
// with no index after them, as a camera leaves one when the power goes.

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

MovieShape ExamineMovie(const IByteSource& source, CutShortLayout* layout);

// The reason a shape that cannot be repaired gives the user.
std::string ShapeRefusal(MovieShape shape);

// True when the file at path is a movie cut short.
bool IsCutShortMovieFile(const std::string& path);
