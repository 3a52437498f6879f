// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/TrackSamples.h"

#include "gps/mp4/SampleTable.h"
#include "mp4/Bytes.h"

#include <algorithm>
#include <string>

namespace {

// The hdlr box's handler type: version and flags, pre_defined, then the type.
std::optional<std::uint32_t> HandlerType(const CByteSource& bytes, const Mp4Box& mdia) {
    const auto hdlr = FindChild(bytes, mdia, FourCc("hdlr"));
    if (!hdlr || hdlr->PayloadSize() < 12)
        return std::nullopt;
    const std::string head = bytes.ReadString(hdlr->PayloadOffset(), 12);
    if (head.size() != 12)
        return std::nullopt;
    return U32Be(head.data() + 8);
}

} // namespace

std::optional<Mp4Box> FindTrackOf(const CByteSource& bytes, const Mp4Box& moov, std::uint32_t handler,
                                  std::uint32_t format) {
    std::optional<Mp4Box> found;
    ForEachBox(bytes, moov.PayloadOffset(), moov.End(), [&](const Mp4Box& trak) {
        if (trak.type != FourCc("trak"))
            return true;
        const auto mdia = FindChild(bytes, trak, FourCc("mdia"));
        if (!mdia || HandlerType(bytes, *mdia) != handler)
            return true;
        const auto minf = FindChild(bytes, *mdia, FourCc("minf"));
        const auto stbl = minf ? FindChild(bytes, *minf, FourCc("stbl")) : std::nullopt;
        const auto stsd = stbl ? FindChild(bytes, *stbl, FourCc("stsd")) : std::nullopt;
        if (!stsd || stsd->PayloadSize() < 16)
            return true;
        // version and flags, entry count, then the first entry's size and format.
        const std::string head = bytes.ReadString(stsd->PayloadOffset(), 16);
        if (head.size() == 16 && U32Be(head.data() + 4) >= 1 && U32Be(head.data() + 12) == format)
            found = stbl;
        return !found;
    });
    return found;
}

void ForEachTrackSample(const CByteSource& bytes, const Mp4Box& stbl, std::size_t minBytes,
                        std::size_t readBytes, std::uint64_t budget,
                        const std::function<bool(std::string_view sample)>& visit) {
    for (const Mp4Sample& sample : ReadSampleTable(bytes, stbl)) {
        if (sample.size < minBytes)
            continue;
        const std::size_t n = std::min<std::size_t>(sample.size, readBytes);
        if (n > budget)
            return;
        if (sample.offset > bytes.Size() || bytes.Size() - sample.offset < sample.size)
            continue;
        const std::string data = bytes.ReadString(sample.offset, n);
        budget -= n;
        if (data.size() == n && !visit(data))
            return;
    }
}
