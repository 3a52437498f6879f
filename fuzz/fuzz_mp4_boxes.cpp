// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a movie: the box walker, the verdict on a movie cut short and every
// embedded reader over it must stay within the bytes, finish, and give only sound tracks
// and layouts.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/GpsSource.h"
#include "mp4/BoxWalker.h"
#include "mp4/ByteSource.h"
#include "mp4/CutShortMovie.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Visits every box down to a few levels, as any reader of the file would.
void Walk(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end, int depth) {
    ForEachBox(bytes, begin, end, [&](const Mp4Box& box) {
        if (box.End() > end || box.PayloadOffset() > box.End())
            std::abort();
        if (depth < 4)
            Walk(bytes, box.PayloadOffset(), box.End(), depth + 1);
        return true;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CMemoryBytes bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    Walk(bytes, 0, bytes.Size(), 0);
    CutShortLayout layout;
    if (ExamineMovie(bytes, &layout) == MovieShape::kCutShort &&
        !(layout.dataBegin < layout.dataEnd && layout.dataEnd <= bytes.Size()))
        std::abort();
    CGpsTrack track;
    ReadEmbeddedGps(bytes, track);
    CheckTrack(track);
    return 0;
}
