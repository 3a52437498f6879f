// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mp4/CutShortMovie.h"

#include "mp4/BoxWalker.h"
#include "mp4/Bytes.h"

namespace {

bool IsPrintable(std::uint32_t type) {
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = static_cast<unsigned char>(type >> shift);
        if (c < 32 || c > 126)
            return false;
    }
    return true;
}

// A movie starts with its file type; older cameras start it with padding or with the
// media data itself.
bool MayComeFirst(std::uint32_t type) {
    return type == FourCc("ftyp") || type == FourCc("free") || type == FourCc("skip") ||
           type == FourCc("wide") || type == FourCc("mdat");
}

} // namespace

MovieShape ExamineMovie(const CByteSource& source, CutShortLayout* layout) {
    *layout = CutShortLayout{};
    if (source.Size() == 0)
        return MovieShape::kEmpty;
    bool sawData = false, sawIndex = false, first = true, notAMovie = false;
    const BoxWalkEnd end = ForEachBox(source, 0, source.Size(), [&](const Mp4Box& box) {
        if (!IsPrintable(box.type))
            return false; // what follows is no box: the data before it is what counts
        if (first && !MayComeFirst(box.type)) {
            notAMovie = true;
            return false;
        }
        first = false;
        if (box.type == FourCc("ftyp") && !box.runsPast && box.size <= 4096 && layout->ftyp.empty()) {
            layout->ftyp.resize(static_cast<std::size_t>(box.size));
            if (!source.ReadAt(box.offset, layout->ftyp.data(), layout->ftyp.size()))
                layout->ftyp.clear();
        }
        if (box.type == FourCc("moov") && !box.runsPast)
            sawIndex = true;
        if (box.type == FourCc("mdat") && !sawData) {
            sawData = true;
            layout->dataBegin = box.PayloadOffset();
            layout->dataEnd = box.End();
        }
        return true;
    });
    if (notAMovie || first)
        return MovieShape::kNotAMovie;
    if (sawIndex)
        return MovieShape::kWhole;
    // More top-level boxes than any camera writes: an index may lie past them, so it is
    // not taken for a movie cut short.
    if (end == BoxWalkEnd::kTooManyBoxes)
        return MovieShape::kNotAMovie;
    if (!sawData || layout->dataEnd <= layout->dataBegin)
        return MovieShape::kNotAMovie;
    return MovieShape::kCutShort;
}

bool IsCutShortMovieFile(const std::string& path) {
    const CFileBytes source(path);
    CutShortLayout layout;
    return source.IsOpen() && ExamineMovie(source, &layout) == MovieShape::kCutShort;
}
