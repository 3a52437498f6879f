// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/CutShortMovie.h"

#include "repair/Mp4Boxes.h"

namespace {

// All four bytes of the type, read from the low byte up, must lie in printable ASCII (32 to 126);
// a size and type read from the middle of media data seldom pass, so the walk stops there.
bool IsPrintable(std::uint32_t type) {
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = static_cast<unsigned char>(type >> shift);
        if (c < 32 || c > 126)
            return false;
    }
    return true;
}

} // namespace

// Walks the top-level boxes from offset zero. The layout is reset first, so a file refused before
// its data is reached leaves it empty.
MovieShape ExamineMovie(const IByteSource& source, CutShortLayout* layout) {
    *layout = CutShortLayout{};
    const std::uint64_t size = source.Size();
    if (size == 0)
        return MovieShape::kEmpty;
    bool sawData = false, sawIndex = false, first = true;
    // Each box moves pos to its end, and the walk stops at the first place that does not read as a
    // box.
    for (std::uint64_t pos = 0; pos < size;) {
        auto box = ReadBoxAt(source, pos, size);
        if (!box || !IsPrintable(box->type))
            break; // what follows is no box: the data before it is what counts
        if (first) {
            // A movie starts with its file type, or (older cameras) with padding or its data.
            const std::uint32_t t = box->type;
            if (t != FourCc("ftyp") && t != FourCc("free") && t != FourCc("skip") && t != FourCc("wide") &&
                t != FourCc("mdat"))
                return MovieShape::kNotAMovie;
            first = false;
        }
        // Only the first file type box is kept, and only when it is whole and at most 4096 bytes.
        if (box->type == FourCc("ftyp") && !box->runsPast && box->size <= 4096 && layout->ftyp.empty()) {
            layout->ftyp.resize(static_cast<std::size_t>(box->size));
            source.Read(pos, layout->ftyp.data(), layout->ftyp.size());
        }
        // An index that runs past the file's end does not count, so a file cut inside its index
        // can still be judged cut short.
        if (box->type == FourCc("moov") && !box->runsPast)
            sawIndex = true;
        if (box->type == FourCc("mdat") && !sawData) {
            sawData = true;
            layout->dataBegin = box->PayloadOffset();
            layout->dataEnd = box->End();
        }
        pos = box->End();
    }
    // No box at all could be read from the start.
    if (first)
        return MovieShape::kNotAMovie;
    if (sawIndex)
        return MovieShape::kWhole;
    // An index wins over everything else; only without one must there be a media data box with a
    // payload.
    if (!sawData || layout->dataEnd <= layout->dataBegin)
        return MovieShape::kNotAMovie;
    return MovieShape::kCutShort;
}

std::string ShapeRefusal(MovieShape shape) {
    switch (shape) {
    case MovieShape::kCutShort:
        return {};
    case MovieShape::kWhole:
        return "it is a whole movie with its index; there is nothing to repair";
    case MovieShape::kEmpty:
        return "the file is empty";
    case MovieShape::kNotAMovie:
        break;
    }
    // kNotAMovie reaches this reason by leaving the switch.
    return "it is not a movie (no media data box where a movie has one)";
}

bool IsCutShortMovieFile(const std::string& path) {
    const CFileSource source(path);
    CutShortLayout layout;
    return source.IsOpen() && ExamineMovie(source, &layout) == MovieShape::kCutShort;
}
