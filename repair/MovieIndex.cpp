// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/MovieIndex.h"

#include "mp4/BoxWalker.h"
#include "mp4/Bytes.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// The frame slot each picture is shown in: an epoch's pictures follow its first one by
// their order counts, which step by two a frame in H.264 (a count per field) and by one in
// H.265. A picture that was lost at the cut leaves its slot empty, as it did in the camera.
std::vector<std::int64_t> PresentationSlots(const std::vector<FoundVideoSample>& video, VideoCodec codec) {
    // H.264 starts with a step of two, but when the count differences within epochs share a
    // divisor that two does not divide, the step becomes their common divisor. For example, counts
    // 0, 4, 2 give divisor 2 and step 2, while counts 0, 2, 1 give divisor 1 and step 1. A divisor
    // of zero, when no epoch holds a second picture, leaves the step as it is.
    std::int64_t step = codec == VideoCodec::kH264 ? 2 : 1;
    std::int64_t divisor = 0;
    for (std::size_t i = 0, first = 0; i < video.size(); ++i) {
        if (i == 0 || video[i].orderEpoch != video[i - 1].orderEpoch)
            first = i;
        // std::gcd with zero gives the other value, so the first difference seeds the divisor.
        divisor = std::gcd(divisor, std::llabs(video[i].orderCount - video[first].orderCount));
    }
    if (divisor != 0 && divisor % step != 0)
        step = std::gcd(divisor, step);
    std::vector<std::int64_t> slots(video.size());
    for (std::size_t i = 0, first = 0; i < video.size(); ++i) {
        if (i == 0 || video[i].orderEpoch != video[i - 1].orderEpoch)
            first = i;
        // For example, an epoch whose first picture is at index 10 with counts 0, 8, 4, 2, 6 at
        // step 2 gives slots 10, 14, 12, 11, 13.
        slots[i] = std::int64_t(first) + (video[i].orderCount - video[first].orderCount) / step;
    }
    return slots;
}

// Builds big-endian box bytes in memory. Open returns the offset of a size field that Close fills
// later with the bytes written from there, so an inner box must be closed before its outer one.
class CBoxWriter {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U32(std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            m_bytes.push_back(std::uint8_t(v >> s));
    }
    void U64(std::uint64_t v) {
        U32(std::uint32_t(v >> 32));
        U32(std::uint32_t(v));
    }
    void Bytes(const std::uint8_t* p, std::size_t n) { m_bytes.insert(m_bytes.end(), p, p + n); }
    // Opens a box; Close writes its size.
    std::size_t Open(std::uint32_t type) {
        const std::size_t at = m_bytes.size();
        U32(0);
        U32(type);
        return at;
    }
    // A full box also carries a word with its version in the top byte and its flags below.
    std::size_t OpenFull(std::uint32_t type, std::uint32_t versionAndFlags) {
        const std::size_t at = Open(type);
        U32(versionAndFlags);
        return at;
    }
    void Close(std::size_t at) {
        const auto size = static_cast<std::uint32_t>(m_bytes.size() - at);
        for (int i = 0; i < 4; ++i)
            m_bytes[at + std::size_t(i)] = std::uint8_t(size >> (24 - 8 * i));
    }
    std::size_t Size() const { return m_bytes.size(); }
    std::uint8_t* At(std::size_t offset) { return m_bytes.data() + offset; }
    // Moves the bytes out, so it is called once, when the whole index is written.
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Overwrites bytes already written, as when a count is known only after its entries.
void PutBe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (24 - 8 * i));
}
void PutBe64(std::uint8_t* p, std::uint64_t v) {
    PutBe32(p, std::uint32_t(v >> 32));
    PutBe32(p + 4, std::uint32_t(v));
}

// Writes a duration at the place the box's version gives it, when the box is long enough
// to hold one there.
void PatchDuration(CBoxWriter& out, std::size_t payload, std::uint64_t payloadSize, std::size_t v0Offset,
                   std::size_t v1Offset, std::uint64_t duration) {
    // An empty payload has no version byte to read.
    if (payloadSize == 0)
        return;
    // Version 1 holds a 64-bit duration; otherwise the 32-bit field takes the duration capped at
    // 0xFFFFFFFF. The callers' offsets follow the header layouts, for example mvhd's version word,
    // creation and modification times and timescale put the duration at 16, or at 24 with 64-bit
    // times.
    if (*out.At(payload) == 1) {
        if (payloadSize >= v1Offset + 8)
            PutBe64(out.At(payload + v1Offset), duration);
    } else if (payloadSize >= v0Offset + 4) {
        PutBe32(out.At(payload + v0Offset), std::uint32_t(std::min<std::uint64_t>(duration, 0xFFFFFFFFu)));
    }
}

// What one track's new tables say.
struct TrackTables {
    // mediaDuration is in the track's timescale and movieDuration in the movie's; reference is
    // null for the audio tables of a movie without audio.
    TrackId id;
    const ReferenceTrack* reference;
    std::uint64_t mediaDuration = 0;
    std::uint64_t movieDuration = 0;
    std::uint32_t compositionDelay = 0;
};

class CIndexBuilder {
public:
    // m_index is built from m_bytes and m_size, which are declared before it and so initialized
    // first; both point into the reference's index, which must outlive the builder.
    CIndexBuilder(const ReferenceMovie& reference, const FoundSamples& found, std::int64_t shift)
        : m_ref(reference), m_found(found), m_shift(shift), m_bytes(reference.moov.data()),
          m_size(reference.moov.size()), m_index(m_bytes, m_size) {}

    std::vector<std::uint8_t> Build();

private:
    // The box, header included, goes to the output exactly as the reference's index holds it.
    void Copy(const Mp4Box& box) { m_out.Bytes(m_bytes + box.offset, static_cast<std::size_t>(box.size)); }
    // Copies a header box (mvhd, tkhd, mdhd) with a new duration at the place its version gives.
    void CopyWithDuration(const Mp4Box& box, std::size_t v0Offset, std::size_t v1Offset,
                          std::uint64_t duration) {
        // The output offset is taken before the copy so the patch lands inside the copy.
        const std::size_t at = m_out.Size();
        Copy(box);
        PatchDuration(m_out, at + static_cast<std::size_t>(box.headerSize), box.PayloadSize(), v0Offset,
                      v1Offset, duration);
    }
    void WriteTrack(const Mp4Box& trak, TrackTables& track);
    void WriteEdits(const Mp4Box& edts, const TrackTables& track);
    void WriteSampleTables(const Mp4Box& stbl, const TrackTables& track);
    void WriteChunks(TrackId id);
    void WriteVideoTables(const TrackTables& track);
    void WriteGpsList();
    // For example, 3000 pictures of 1001 units at timescale 30000 are 3003000 units, which at a
    // movie timescale of 1000 become 100100; a timescale of zero gives zero.
    std::uint64_t ToMovieTime(std::uint64_t duration, std::uint32_t timescale) const {
        return timescale ? static_cast<std::uint64_t>(static_cast<long double>(duration) *
                                                      m_ref.movieTimescale / timescale)
                         : 0;
    }

    const ReferenceMovie& m_ref;
    const FoundSamples& m_found;
    std::int64_t m_shift;
    const std::uint8_t* m_bytes;
    std::size_t m_size;
    CMemoryBytes m_index;
    CBoxWriter m_out;
    // Filled by Build before any track is written; WriteVideoTables reads it.
    std::vector<std::int64_t> m_compositionOffsets;
};

// No blocks, no box. Otherwise a word 0x101, the count, then each block's offset moved by m_shift
// as chunk offsets are, and its size.
void CIndexBuilder::WriteGpsList() {
    if (m_found.gps.empty())
        return;
    const std::size_t box = m_out.Open(FourCc("gps "));
    m_out.U32(0x101);
    m_out.U32(static_cast<std::uint32_t>(m_found.gps.size()));
    for (const GpsBlock& block : m_found.gps) {
        m_out.U32(static_cast<std::uint32_t>(std::int64_t(block.offset) + m_shift));
        m_out.U32(block.size);
    }
    m_out.Close(box);
}

// Each found chunk of the track becomes one chunk of the table, in file order.
void CIndexBuilder::WriteChunks(TrackId id) {
    std::vector<const FoundChunk*> chunks;
    for (const FoundChunk& chunk : m_found.chunks)
        if (chunk.track == id)
            chunks.push_back(&chunk);
    // sample-to-chunk: a new entry wherever the count per chunk changes
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    // For example, chunks holding 1, 1, 3, 3, 1 samples give entries starting at chunks 1, 3 and 5
    // with 1, 3 and 1 samples; the third word of each entry is the sample description index 1.
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (runs.empty() || runs.back().second != chunks[i]->count)
            runs.emplace_back(static_cast<std::uint32_t>(i + 1),
                              static_cast<std::uint32_t>(chunks[i]->count));
    std::size_t box = m_out.OpenFull(FourCc("stsc"), 0);
    m_out.U32(static_cast<std::uint32_t>(runs.size()));
    for (const auto& [first, count] : runs) {
        m_out.U32(first);
        m_out.U32(count);
        m_out.U32(1);
    }
    m_out.Close(box);
    // The largest shifted offset decides whether every entry is written in 32 or 64 bits.
    std::uint64_t last = 0;
    for (const FoundChunk* chunk : chunks)
        last = std::max<std::uint64_t>(last, std::uint64_t(std::int64_t(chunk->offset) + m_shift));
    const bool wide = last > 0xFFFFFFFFu;
    box = m_out.OpenFull(wide ? FourCc("co64") : FourCc("stco"), 0);
    m_out.U32(static_cast<std::uint32_t>(chunks.size()));
    for (const FoundChunk* chunk : chunks) {
        const auto offset = std::uint64_t(std::int64_t(chunk->offset) + m_shift);
        if (wide)
            m_out.U64(offset);
        else
            m_out.U32(static_cast<std::uint32_t>(offset));
    }
    m_out.Close(box);
}

// Every picture gets the reference's frame time, so one time-to-sample entry covers them all, and
// none is written when there are no pictures.
void CIndexBuilder::WriteVideoTables(const TrackTables& track) {
    const std::uint32_t delta = track.reference->sampleDelta;
    const auto count = static_cast<std::uint32_t>(m_found.video.size());
    std::size_t box = m_out.OpenFull(FourCc("stts"), 0);
    m_out.U32(count ? 1 : 0);
    if (count) {
        m_out.U32(count);
        m_out.U32(delta);
    }
    m_out.Close(box);
    if (track.reference->hasCompositionOffsets) {
        // Consecutive equal composition offsets are merged into one entry with a count.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
        for (std::int64_t offset : m_compositionOffsets) {
            const auto value = static_cast<std::uint32_t>(offset);
            if (!runs.empty() && runs.back().second == value)
                ++runs.back().first;
            else
                runs.emplace_back(1, value);
        }
        box = m_out.OpenFull(FourCc("ctts"), 0);
        m_out.U32(static_cast<std::uint32_t>(runs.size()));
        for (const auto& [n, value] : runs) {
            m_out.U32(n);
            m_out.U32(value);
        }
        m_out.Close(box);
    }
    // The sync table is written when the reference had one or any picture is not a key frame;
    // without it a reader takes every sample as a sync sample.
    const bool allKey =
        std::all_of(m_found.video.begin(), m_found.video.end(), [](auto& s) { return s.key; });
    if (track.reference->hasSyncTable || !allKey) {
        box = m_out.OpenFull(FourCc("stss"), 0);
        const std::size_t countAt = m_out.Size();
        m_out.U32(0);
        std::uint32_t keys = 0;
        for (std::uint32_t i = 0; i < count; ++i)
            if (m_found.video[i].key) {
                m_out.U32(i + 1);
                ++keys;
            }
        PutBe32(m_out.At(countAt), keys);
        m_out.Close(box);
    }
    // A sample size of zero tells readers that one size per sample follows.
    box = m_out.OpenFull(FourCc("stsz"), 0);
    m_out.U32(0);
    m_out.U32(count);
    for (const FoundVideoSample& sample : m_found.video)
        m_out.U32(sample.size);
    m_out.Close(box);
    WriteChunks(TrackId::kVideo);
}

// The sample description is copied as it is; the tables after it are built from the found samples.
void CIndexBuilder::WriteSampleTables(const Mp4Box& stbl, const TrackTables& track) {
    const std::size_t box = m_out.Open(FourCc("stbl"));
    if (auto stsd = FindWholeChild(m_index, stbl, FourCc("stsd")))
        Copy(*stsd);
    if (track.id == TrackId::kVideo) {
        WriteVideoTables(track);
    } else {
        const ReferenceTrack& audio = *track.reference;
        const bool pcm = audio.audio == AudioFormat::kPcm;
        const std::uint64_t count = pcm ? m_found.pcmSamples : m_found.aacSizes.size();
        std::size_t table = m_out.OpenFull(FourCc("stts"), 0);
        m_out.U32(count ? 1 : 0);
        if (count) {
            m_out.U32(static_cast<std::uint32_t>(count));
            m_out.U32(audio.sampleDelta);
        }
        m_out.Close(table);
        table = m_out.OpenFull(FourCc("stsz"), 0);
        // PCM samples share one size, so no size table follows; AAC frames each get their own.
        m_out.U32(pcm ? audio.pcmSampleSize : 0);
        m_out.U32(static_cast<std::uint32_t>(count));
        if (!pcm)
            for (std::uint32_t size : m_found.aacSizes)
                m_out.U32(size);
        m_out.Close(table);
        WriteChunks(TrackId::kAudio);
    }
    m_out.Close(box);
}

// Without a readable edit list holding its version word and count, no edit box is written at all.
// Entries are capped at what the payload holds; only the first edit with a media time of zero or
// more is rewritten, and others keep their values.
void CIndexBuilder::WriteEdits(const Mp4Box& edts, const TrackTables& track) {
    auto elst = FindWholeChild(m_index, edts, FourCc("elst"));
    if (!elst || elst->PayloadSize() < 8)
        return;
    const std::uint8_t* p = m_bytes + elst->PayloadOffset();
    const bool wide = p[0] == 1;
    const std::uint64_t entrySize = wide ? 20 : 12;
    const std::uint64_t entries =
        std::min<std::uint64_t>(U32Be(p + 4), (elst->PayloadSize() - 8) / entrySize);
    const std::size_t outer = m_out.Open(FourCc("edts"));
    const std::size_t box = m_out.OpenFull(FourCc("elst"), U32Be(p));
    m_out.U32(static_cast<std::uint32_t>(entries));
    bool placed = false;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint8_t* e = p + 8 + i * entrySize;
        std::uint64_t duration = wide ? U64Be(e) : U32Be(e);
        // A version 0 media time is read as signed, so an empty edit's -1 stays -1.
        std::int64_t mediaTime = wide ? std::int64_t(U64Be(e + 8)) : std::int32_t(U32Be(e + 4));
        if (mediaTime >= 0 && !placed) {
            // The one edit that shows the media: from its start (after any decoding delay) to its end.
            placed = true;
            // With composition offsets, the edit starts at the added delay, so the first picture
            // shown starts the track.
            if (track.id == TrackId::kVideo && track.reference->hasCompositionOffsets)
                mediaTime = track.compositionDelay;
            // For example, a media duration of 3003000 and a media time of 2002 show 3000998
            // units, which are then scaled to movie time.
            const std::uint64_t shown = track.mediaDuration > std::uint64_t(mediaTime)
                                            ? track.mediaDuration - std::uint64_t(mediaTime)
                                            : 0;
            duration = ToMovieTime(shown, track.reference->timescale);
        }
        if (wide) {
            m_out.U64(duration);
            m_out.U64(std::uint64_t(mediaTime));
        } else {
            m_out.U32(static_cast<std::uint32_t>(std::min<std::uint64_t>(duration, 0xFFFFFFFFu)));
            m_out.U32(static_cast<std::uint32_t>(mediaTime));
        }
        // The last four bytes of each entry, its media rate, are copied unchanged.
        m_out.Bytes(e + entrySize - 4, 4); // rate
    }
    m_out.Close(box);
    m_out.Close(outer);
}

// Header durations are patched (tkhd at 20 or 28, mdhd at 16 or 24), the edits and sample tables
// are rebuilt, and other boxes are copied.
void CIndexBuilder::WriteTrack(const Mp4Box& trak, TrackTables& track) {
    const std::size_t box = m_out.Open(FourCc("trak"));
    for (const Mp4Box& child : WholeChildren(m_index, trak)) {
        if (child.type == FourCc("tkhd")) {
            CopyWithDuration(child, 20, 28, track.movieDuration);
        } else if (child.type == FourCc("edts")) {
            WriteEdits(child, track);
        } else if (child.type == FourCc("mdia")) {
            const std::size_t mdia = m_out.Open(FourCc("mdia"));
            for (const Mp4Box& part : WholeChildren(m_index, child)) {
                if (part.type == FourCc("mdhd")) {
                    CopyWithDuration(part, 16, 24, track.mediaDuration);
                } else if (part.type == FourCc("minf")) {
                    const std::size_t minf = m_out.Open(FourCc("minf"));
                    for (const Mp4Box& info : WholeChildren(m_index, part)) {
                        if (info.type == FourCc("stbl"))
                            WriteSampleTables(info, track);
                        else
                            Copy(info);
                    }
                    m_out.Close(minf);
                } else {
                    Copy(part);
                }
            }
            m_out.Close(mdia);
        } else if (child.type != FourCc("tref")) {
            Copy(child); // references to tracks that are not written are left out
        }
    }
    m_out.Close(box);
}

std::vector<std::uint8_t> CIndexBuilder::Build() {
    // Presentation order of the pictures: their composition offsets over a constant frame time.
    const ReferenceTrack& video = m_ref.video;
    TrackTables videoTables{TrackId::kVideo, &video};
    const std::size_t n = m_found.video.size();
    videoTables.mediaDuration = std::uint64_t(n) * video.sampleDelta;
    // The delay is the largest of the reference's first composition offset and each picture's
    // (index minus slot) frames, so no offset falls below zero. For example, slots 0, 2, 1 at a
    // delta of 1001 and a first offset of 0 give a delay of 1001 and offsets 1001, 3003, 0.
    if (video.hasCompositionOffsets) {
        const std::vector<std::int64_t> shown = PresentationSlots(m_found.video, video.codec);
        std::int64_t delay = video.firstCompositionOffset;
        for (std::size_t i = 0; i < n; ++i)
            delay = std::max<std::int64_t>(delay, (std::int64_t(i) - shown[i]) * video.sampleDelta);
        m_compositionOffsets.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            m_compositionOffsets[i] = (shown[i] - std::int64_t(i)) * video.sampleDelta + delay;
        videoTables.compositionDelay = static_cast<std::uint32_t>(delay);
    }
    videoTables.movieDuration = ToMovieTime(videoTables.mediaDuration, video.timescale);
    // The audio tables are only written when the reference has audio.
    TrackTables audioTables{TrackId::kAudio, m_ref.audio ? &*m_ref.audio : nullptr};
    if (m_ref.audio) {
        const bool pcm = m_ref.audio->audio == AudioFormat::kPcm;
        audioTables.mediaDuration =
            (pcm ? m_found.pcmSamples : m_found.aacSizes.size()) * std::uint64_t(m_ref.audio->sampleDelta);
        audioTables.movieDuration = ToMovieTime(audioTables.mediaDuration, m_ref.audio->timescale);
    }

    // A box spanning the whole reference index with an eight-byte header, so its children can be
    // walked like any box's.
    const Mp4Box root{FourCc("moov"), 0, 8, m_size, false};
    const std::size_t moov = m_out.Open(FourCc("moov"));
    for (const Mp4Box& child : WholeChildren(m_index, root)) {
        if (child.type == FourCc("mvhd")) {
            // The movie lasts as long as its longer track.
            CopyWithDuration(child, 16, 24, std::max(videoTables.movieDuration, audioTables.movieDuration));
            // Where the cameras keep it, and where readers of their GPS blocks look for it.
            WriteGpsList();
        } else if (child.type == FourCc("trak")) {
            // Tracks are matched by their offset in the reference's index; any other track is left
            // out.
            if (child.offset == video.trakOffset)
                WriteTrack(child, videoTables);
            else if (m_ref.audio && child.offset == m_ref.audio->trakOffset)
                WriteTrack(child, audioTables);
        } else if (child.type != FourCc("gps ")) {
            // A gps box already in the reference is not copied, since a new one follows the movie
            // header.
            Copy(child);
        }
    }
    m_out.Close(moov);
    return m_out.Take();
}

} // namespace

std::vector<std::uint8_t> BuildMovieIndex(const ReferenceMovie& reference, const FoundSamples& found,
                                          std::int64_t shift) {
    // The returned bytes are the new index box, with every chunk and GPS offset moved by shift.
    return CIndexBuilder(reference, found, shift).Build();
}
