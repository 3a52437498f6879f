// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/SampleTable.h"

#include "mp4/Bytes.h"

#include <string>

namespace {

// A full box's payload: version and flags, then a count and count entries of entrySize
// bytes after `skip` more bytes; only the entries the box holds, at most kMaxTrackSamples.
std::string ReadTable(const CByteSource& bytes, const Mp4Box& box, std::size_t skip, std::size_t entrySize,
                      std::uint32_t& count) {
    // count is zero on any failure, so a caller that checks only count never indexes into the
    // table.
    count = 0;
    // The version and flags (4 bytes), the skip, then the u32 count: 8 bytes for stsc and stco,
    // and 12 for stsz, whose skip is its common sample size.
    const std::size_t head = 4 + skip + 4;
    if (box.PayloadSize() < head)
        return {};
    const std::string header = bytes.ReadString(box.PayloadOffset(), head);
    if (header.size() != head)
        return {};
    const std::uint64_t room = (box.PayloadSize() - head) / entrySize;
    // The claim is clamped to the entries that fit: 1000 claimed 4-byte entries in 40 bytes of
    // room gives 10.
    count = std::uint32_t(std::min<std::uint64_t>({U32Be(header.data() + head - 4), room, kMaxTrackSamples}));
    // The table keeps its header in front, so entries begin at offset head; callers index from 8,
    // or erase 12 for stsz.
    std::string table = header + bytes.ReadString(box.PayloadOffset() + head, std::size_t(count) * entrySize);
    // A short read leaves count at zero, so nothing is taken from a partial table.
    if (table.size() != head + std::size_t(count) * entrySize)
        count = 0;
    return table;
}

// The hdlr box's handler type: version and flags, pre_defined, then the type.
std::optional<std::uint32_t> HandlerType(const CByteSource& bytes, const Mp4Box& mdia) {
    const auto hdlr = FindChild(bytes, mdia, FourCc("hdlr"));
    if (!hdlr || hdlr->PayloadSize() < 12)
        return std::nullopt;
    const std::string head = bytes.ReadString(hdlr->PayloadOffset(), 12);
    if (head.size() != 12)
        return std::nullopt;
    // The handler type sits 8 bytes into the hdlr payload, after version and flags and
    // pre_defined.
    return U32Be(head.data() + 8);
}

} // namespace

std::vector<Mp4Sample> ReadSampleTable(const CByteSource& bytes, const Mp4Box& stbl) {
    std::vector<Mp4Sample> samples;
    const auto stsz = FindChild(bytes, stbl, FourCc("stsz"));
    const auto stsc = FindChild(bytes, stbl, FourCc("stsc"));
    auto stco = FindChild(bytes, stbl, FourCc("stco"));
    // co64 is used only when there is no stco, and its offsets are 8 bytes wide instead of 4.
    const bool wide = !stco;
    if (wide)
        stco = FindChild(bytes, stbl, FourCc("co64"));
    if (!stsz || !stsc || !stco)
        return samples;

    // stsz: a common size, or one size per sample.
    std::uint32_t sampleCount = 0;
    // The stsz head: version and flags, the common sample size, and the sample count.
    const std::string head = bytes.ReadString(stsz->PayloadOffset(), 12);
    if (head.size() != 12)
        return samples;
    const std::uint32_t commonSize = U32Be(head.data() + 4);
    std::string sizes;
    if (commonSize == 0) {
        sizes = ReadTable(bytes, *stsz, 4, 4, sampleCount);
        // The 12 header bytes are dropped so that sample n's size lies at n*4.
        sizes.erase(0, 12);
    } else {
        // With a common size there is no table to read; the count comes from the header, clamped.
        sampleCount = std::min(U32Be(head.data() + 8), kMaxTrackSamples);
    }
    std::uint32_t runCount = 0, chunkCount = 0;
    const std::string runs = ReadTable(bytes, *stsc, 0, 12, runCount);
    const std::string chunks = ReadTable(bytes, *stco, 0, wide ? 8 : 4, chunkCount);
    if (sampleCount == 0 || runCount == 0 || chunkCount == 0)
        return samples;

    samples.reserve(sampleCount);
    std::uint32_t sample = 0;
    // Each stsc run gives its first chunk and its samples per chunk; a run lasts until the next
    // run's first chunk.
    for (std::uint32_t run = 0; run < runCount && sample < sampleCount; ++run) {
        const char* entry = runs.data() + 8 + run * 12;
        const std::uint32_t firstChunk = U32Be(entry);
        const std::uint32_t perChunk = U32Be(entry + 4);
        // The last run reaches through the final chunk.
        const std::uint32_t nextFirst = run + 1 < runCount ? U32Be(entry + 12) : chunkCount + 1;
        // Runs count chunks from 1 and go forward; anything else does not add up.
        if (firstChunk < 1 || nextFirst <= firstChunk || perChunk == 0)
            return {};
        for (std::uint32_t chunk = firstChunk;
             chunk < nextFirst && chunk <= chunkCount && sample < sampleCount; ++chunk) {
            // Chunk numbers count from 1, hence chunk - 1.
            const char* at = chunks.data() + 8 + std::size_t(chunk - 1) * (wide ? 8 : 4);
            std::uint64_t offset = wide ? U64Be(at) : U32Be(at);
            // The samples of a chunk lie back to back from its offset: a chunk at 5000 with sizes
            // 100 and 120 gives samples at 5000 and 5100.
            for (std::uint32_t k = 0; k < perChunk && sample < sampleCount; ++k, ++sample) {
                const std::uint32_t size =
                    commonSize != 0 ? commonSize : U32Be(sizes.data() + std::size_t(sample) * 4);
                samples.push_back({offset, size});
                offset += size;
            }
        }
    }
    return samples;
}

std::optional<Mp4Box> FindTrackOfFormat(const CByteSource& bytes, const Mp4Box& moov, std::uint32_t format,
                                        std::optional<std::uint32_t> handler) {
    std::optional<Mp4Box> found;
    // Only the direct children of moov are walked.
    ForEachBox(bytes, moov.PayloadOffset(), moov.End(), [&](const Mp4Box& trak) {
        if (trak.type != FourCc("trak"))
            return true;
        const auto mdia = FindChild(bytes, trak, FourCc("mdia"));
        // When a handler is asked for, a track with no readable hdlr gives nullopt, which never
        // equals it, so the track is passed over.
        if (!mdia || (handler && HandlerType(bytes, *mdia) != *handler))
            return true;
        const auto minf = FindChild(bytes, *mdia, FourCc("minf"));
        const auto stbl = minf ? FindChild(bytes, *minf, FourCc("stbl")) : std::nullopt;
        const auto stsd = stbl ? FindChild(bytes, *stbl, FourCc("stsd")) : std::nullopt;
        if (!stsd || stsd->PayloadSize() < 16)
            return true;
        // version and flags, entry count, then the first entry's size and format.
        const std::string head = bytes.ReadString(stsd->PayloadOffset(), 16);
        // stsd has its entry count at 4, and the first entry's size at 8 and format at 12; at
        // least one entry is required.
        if (head.size() == 16 && U32Be(head.data() + 4) >= 1 && U32Be(head.data() + 12) == format)
            found = stbl;
        // Returning false stops the walk at the first match.
        return !found;
    });
    return found;
}
