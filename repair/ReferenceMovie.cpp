// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/ReferenceMovie.h"

#include "mp4/BoxWalker.h"
#include "mp4/Bytes.h"

#include <algorithm>
#include <map>

namespace {

// The largest index read into memory: 48 MiB.
constexpr std::uint64_t kMaxIndex = std::uint64_t(48) << 20;

// The movie index held in memory and walked as a byte source. At adds the offset without a check,
// so callers pass offsets of boxes found in it and test payload sizes before reading.
struct Index {
    const std::uint8_t* bytes;
    std::size_t size;
    CMemoryBytes source{bytes, size};
    std::optional<Mp4Box> Find(const Mp4Box& parent, std::initializer_list<std::uint32_t> path) const {
        return FindWholePath(source, parent, path);
    }
    const std::uint8_t* At(std::uint64_t offset) const { return bytes + offset; }
};

// Formats taken as uncompressed PCM, whose chunk sizes follow from a constant sample size.
bool IsPcm(std::uint32_t format) {
    switch (format) {
    case FourCc("twos"):
    case FourCc("sowt"):
    case FourCc("lpcm"):
    case FourCc("in24"):
    case FourCc("in32"):
    case FourCc("fl32"):
    case FourCc("fl64"):
    case FourCc("raw "):
    case FourCc("ulaw"):
    case FourCc("alaw"):
        return true;
    default:
        return false;
    }
}

// Shows each byte that is not printable ASCII as '?', for messages.
std::string FourCcText(std::uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((code >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

// A descriptor's length: up to four bytes of seven bits each.
bool DescriptorLength(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t* length) {
    *length = 0;
    // Example: bytes 0x81 0x05 give 1 << 7 | 5 = 133. After four bytes it stops, whatever the last
    // high bit says.
    for (int i = 0; i < 4; ++i) {
        if (p >= end)
            return false;
        const std::uint8_t b = *p++;
        *length = *length << 7 | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return true;
}

// The AudioSpecificConfig inside an esds payload (after its version and flags).
std::vector<std::uint8_t> AacConfigFromEsds(const std::uint8_t* p, const std::uint8_t* end) {
    // ES descriptor, tag 3: a 2-byte id, then a flags byte whose top three bits add a 2-byte
    // dependency id, a length-prefixed URL and a 2-byte OCR id.
    std::uint32_t length = 0;
    if (p >= end || *p++ != 3 || !DescriptorLength(p, end, &length) || end - p < 3)
        return {};
    const std::uint8_t flags = p[2];
    p += 3;
    if (flags & 0x80)
        p += 2;
    if ((flags & 0x40) && p < end)
        p += 1 + *p;
    if (flags & 0x20)
        p += 2;
    // Decoder config descriptor, tag 4: 13 fixed bytes (object type, stream type, buffer size, two
    // bit rates) come before its sub-descriptor.
    if (p >= end || *p++ != 4 || !DescriptorLength(p, end, &length) || end - p < 13)
        return {};
    p += 13;
    // Decoder specific info, tag 5: its bytes are the AudioSpecificConfig, taken only if the
    // stated length fits.
    if (p >= end || *p++ != 5 || !DescriptorLength(p, end, &length) || std::uint64_t(end - p) < length)
        return {};
    return {p, p + length};
}

// The first esds child after skip bytes of fixed fields; QuickTime entries may nest it in a wave
// box, searched depth first.
std::optional<Mp4Box> FindEsds(const Index& index, const Mp4Box& parent, std::uint64_t skip) {
    for (const Mp4Box& child : WholeChildren(index.source, parent, skip)) {
        if (child.type == FourCc("esds"))
            return child;
        if (child.type == FourCc("wave"))
            if (auto inner = FindEsds(index, child, 0))
                return inner;
    }
    return std::nullopt;
}

// stts entries pair a sample count with a delta; the delta covering the most samples wins, the
// smaller on a tie, since the map runs in ascending order and only a strict gain replaces.
// Example: (100, 1001) and (1, 2002) give 1001.
std::uint32_t MostCommonDelta(const Index& index, const Mp4Box& stts) {
    if (stts.PayloadSize() < 8)
        return 0;
    const std::uint8_t* p = index.At(stts.PayloadOffset());
    const std::uint64_t count = std::min<std::uint64_t>(U32Be(p + 4), (stts.PayloadSize() - 8) / 8);
    std::map<std::uint32_t, std::uint64_t> samples;
    for (std::uint64_t i = 0; i < count; ++i)
        samples[U32Be(p + 8 + 8 * i + 4)] += U32Be(p + 8 + 8 * i);
    std::uint32_t best = 0;
    std::uint64_t most = 0;
    for (const auto& [delta, n] : samples)
        if (n > most && delta > 0)
            best = delta, most = n;
    return best;
}

// stsz holds a constant size at 4 and a count at 8; with a constant of 0 each sample has its own
// 4-byte size from 12 and max is the largest, otherwise max is the constant.
bool ReadSampleSizes(const Index& index, const Mp4Box& stsz, std::uint32_t* constant, std::uint64_t* max) {
    if (stsz.PayloadSize() < 12)
        return false;
    const std::uint8_t* p = index.At(stsz.PayloadOffset());
    *constant = U32Be(p + 4);
    const std::uint64_t count = std::min<std::uint64_t>(U32Be(p + 8), (stsz.PayloadSize() - 12) / 4);
    *max = *constant;
    if (*constant == 0)
        for (std::uint64_t i = 0; i < count; ++i)
            *max = std::max<std::uint64_t>(*max, U32Be(p + 12 + 4 * i));
    return true;
}

// The longest time one chunk of the track holds: how far apart its audio and video may lie.
double MaxChunkSeconds(const Index& index, const Mp4Box& stbl, const ReferenceTrack& track) {
    // stsc entries are 12 bytes: first chunk, samples per chunk, description index. Example: at
    // most 10 samples per chunk, delta 1024 at 48000 give about 0.213 s.
    auto stsc = index.Find(stbl, {FourCc("stsc")});
    if (!stsc || stsc->PayloadSize() < 8 || track.timescale == 0)
        return 0;
    const std::uint8_t* p = index.At(stsc->PayloadOffset());
    const std::uint64_t entries = std::min<std::uint64_t>(U32Be(p + 4), (stsc->PayloadSize() - 8) / 12);
    std::uint64_t most = 0;
    for (std::uint64_t i = 0; i < entries; ++i)
        most = std::max<std::uint64_t>(most, U32Be(p + 8 + 12 * i + 4));
    return double(most) * track.sampleDelta / track.timescale;
}

// The byte sizes of PCM chunks, most common first, from the sample-to-chunk table.
void ReadPcmChunks(const Index& index, const Mp4Box& stbl, ReferenceTrack* track) {
    auto stsc = index.Find(stbl, {FourCc("stsc")});
    auto stco = index.Find(stbl, {FourCc("stco")});
    if (!stco)
        stco = index.Find(stbl, {FourCc("co64")});
    if (!stsc || !stco || stsc->PayloadSize() < 8 || stco->PayloadSize() < 8)
        return;
    const std::uint8_t* p = index.At(stsc->PayloadOffset());
    const std::uint64_t entries = std::min<std::uint64_t>(U32Be(p + 4), (stsc->PayloadSize() - 8) / 12);
    const std::uint64_t chunks = U32Be(index.At(stco->PayloadOffset()) + 4);
    std::map<std::uint64_t, std::uint64_t> counts;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t first = U32Be(p + 8 + 12 * i);
        // Each run ends at the next entry's first chunk; the last ends past the chunk count from
        // stco or co64, plus one since chunks count from 1. Example: (1, 2048) and (40, 1000), 40
        // chunks, 4-byte samples: 39 chunks of 8192 bytes, 1 of 4000.
        const std::uint64_t next = i + 1 < entries ? U32Be(p + 8 + 12 * (i + 1)) : chunks + 1;
        const std::uint64_t bytes = std::uint64_t(U32Be(p + 8 + 12 * i + 4)) * track->pcmSampleSize;
        if (next > first && bytes > 0)
            counts[bytes] += next - first;
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sorted(counts.begin(), counts.end());
    // Most chunks first; ties fall in no set order. Only 16 sizes are kept, but maxChunkBytes sees
    // all.
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second > b.second; });
    for (const auto& [bytes, n] : sorted) {
        if (track->pcmChunkSizes.size() < 16)
            track->pcmChunkSizes.push_back(bytes);
        track->maxChunkBytes = std::max(track->maxChunkBytes, bytes);
    }
}

// Version at 8, channels at 16, and a 16.16 sample rate at 24 whose integer part is kept; version
// 1 adds 16 bytes of fixed fields and version 2 adds 36, so the esds search starts after them.
bool ReadAudioEntry(const Index& index, const Mp4Box& entry, ReferenceTrack* track, std::string* reason) {
    if (entry.PayloadSize() < 28)
        return false;
    const std::uint8_t* e = index.At(entry.PayloadOffset());
    const std::uint16_t version = U16Be(e + 8);
    track->channels = U16Be(e + 16);
    track->sampleRate = U32Be(e + 24) >> 16;
    const std::uint64_t fixed = version == 1 ? 28 + 16 : version == 2 ? 28 + 36 : 28;
    // PCM needs nothing more from the entry; ReadTrack takes its sizes from the sample tables.
    if (IsPcm(track->format)) {
        track->audio = AudioFormat::kPcm;
        return true;
    }
    if (track->format != FourCc("mp4a")) {
        *reason = "its audio is " + FourCcText(track->format) + "; only PCM and AAC audio can be told apart";
        return false;
    }
    track->audio = AudioFormat::kAac;
    auto esds = FindEsds(index, entry, fixed);
    // The esds payload opens with 4 bytes of version and flags, skipped.
    if (esds && esds->PayloadSize() > 4)
        track->aacConfig = AacConfigFromEsds(index.At(esds->PayloadOffset() + 4), index.At(esds->End()));
    if (track->aacConfig.empty()) {
        *reason = "its AAC audio has no decoder configuration";
        return false;
    }
    return true;
}

bool ReadVideoEntry(const Index& index, const Mp4Box& entry, ReferenceTrack* track, std::string* reason) {
    std::uint32_t configType = 0;
    switch (track->format) {
    case FourCc("avc1"):
    case FourCc("avc3"):
        track->codec = VideoCodec::kH264;
        configType = FourCc("avcC");
        break;
    case FourCc("hvc1"):
    case FourCc("hev1"):
        track->codec = VideoCodec::kH265;
        configType = FourCc("hvcC");
        break;
    default:
        *reason = "its video is " + FourCcText(track->format) + "; only H.264 and H.265 can be told apart";
        return false;
    }
    // The search starts after the 78 bytes of fixed visual sample entry fields.
    auto config = FindWholeChild(index.source, entry, configType, 78);
    if (!config || !ReadVideoConfig(track->codec, index.At(config->PayloadOffset()),
                                    static_cast<std::size_t>(config->PayloadSize()), track)) {
        *reason = "its video's decoder configuration cannot be read";
        return false;
    }
    return true;
}

// A track without handler, media header or sample table, or whose handler is neither video nor
// sound, gives true with both flags false; a video or audio track that cannot be read gives false
// with reason set.
bool ReadTrack(const Index& index, const Mp4Box& trak, ReferenceTrack* track, bool* isVideo, bool* isAudio,
               std::string* reason) {
    *isVideo = *isAudio = false;
    auto hdlr = index.Find(trak, {FourCc("mdia"), FourCc("hdlr")});
    auto mdhd = index.Find(trak, {FourCc("mdia"), FourCc("mdhd")});
    auto stbl = index.Find(trak, {FourCc("mdia"), FourCc("minf"), FourCc("stbl")});
    if (!hdlr || !mdhd || !stbl || hdlr->PayloadSize() < 12 || mdhd->PayloadSize() < 24)
        return true; // not a track this reads: left out
    // After 4 bytes of version and flags and 4 predefined bytes.
    const std::uint32_t handler = U32Be(index.At(hdlr->PayloadOffset() + 8));
    *isVideo = handler == FourCc("vide");
    *isAudio = handler == FourCc("soun");
    if (!*isVideo && !*isAudio)
        return true;
    const std::uint8_t* m = index.At(mdhd->PayloadOffset());
    // Version 1 has 64-bit times, which move the time scale from 12 to 20.
    track->timescale = m[0] == 1 ? U32Be(m + 20) : U32Be(m + 12);
    track->trakOffset = trak.offset;
    track->trakSize = trak.size;
    auto stsd = index.Find(*stbl, {FourCc("stsd")});
    auto stts = index.Find(*stbl, {FourCc("stts")});
    auto stsz = index.Find(*stbl, {FourCc("stsz")});
    if (!stsd || !stts || !stsz || stsd->PayloadSize() < 16) {
        *reason = "a track's sample tables are missing";
        return false;
    }
    track->sampleDelta = MostCommonDelta(index, *stts);
    // Called before sampleDelta is checked; a zero delta gives 0 here and the track is refused
    // just below.
    track->maxChunkSeconds = MaxChunkSeconds(index, *stbl, *track);
    std::uint32_t constant = 0;
    if (!ReadSampleSizes(index, *stsz, &constant, &track->maxSampleSize) || track->timescale == 0 ||
        track->sampleDelta == 0) {
        *reason = "a track's time scale or sample tables cannot be read";
        return false;
    }
    // Only the first entry is read, after stsd's version, flags and entry count.
    auto entry = ReadBoxAt(index.source, stsd->PayloadOffset() + 8, stsd->End());
    if (!entry || entry->runsPast) {
        *reason = "a track's sample description cannot be read";
        return false;
    }
    track->format = entry->type;
    if (*isVideo) {
        track->hasSyncTable = index.Find(*stbl, {FourCc("stss")}).has_value();
        if (auto ctts = index.Find(*stbl, {FourCc("ctts")}); ctts && ctts->PayloadSize() >= 16) {
            track->hasCompositionOffsets = true;
            // The first entry's offset, after version, flags, entry count and that entry's sample
            // count.
            track->firstCompositionOffset = U32Be(index.At(ctts->PayloadOffset() + 12));
        }
        return ReadVideoEntry(index, *entry, track, reason);
    }
    if (!ReadAudioEntry(index, *entry, track, reason))
        return false;
    if (track->audio == AudioFormat::kPcm) {
        // PCM chunk sizes come from a constant sample size, so varying sizes are refused.
        if (constant == 0) {
            *reason = "its PCM audio has samples of varying size";
            return false;
        }
        track->pcmSampleSize = constant;
        ReadPcmChunks(index, *stbl, track);
        if (track->pcmChunkSizes.empty()) {
            *reason = "its PCM audio's chunks cannot be read";
            return false;
        }
    }
    return true;
}

} // namespace

// Reads an avcC or hvcC payload: the NAL length size, then parameter sets, each a 16-bit length
// and a unit. take advances p only while the unit fits, so size - p never wraps.
bool ReadVideoConfig(VideoCodec codec, const std::uint8_t* c, std::size_t size, ReferenceTrack* track) {
    std::vector<std::pair<const std::uint8_t*, std::size_t>> units;
    std::size_t p = 0;
    auto take = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (size - p < 2)
                return false;
            const std::size_t length = U16Be(c + p);
            p += 2;
            if (size - p < length)
                return false;
            units.emplace_back(c + p, length);
            p += length;
        }
        return true;
    };
    if (codec == VideoCodec::kH264) {
        if (size < 7)
            return false;
        // avcC: low 2 bits of byte 4 give the length size minus one, low 5 bits of byte 5 the
        // sequence set count; the picture set count byte follows those sets.
        track->nalLengthSize = (c[4] & 3) + 1;
        p = 6;
        if (!take(c[5] & 31) || p >= size)
            return false;
        const std::size_t pictures = c[p++];
        if (!take(pictures))
            return false;
    } else {
        // hvcC: the length size in byte 21, the array count in byte 22; each array has a type byte
        // and a 16-bit unit count.
        if (size < 23)
            return false;
        track->nalLengthSize = (c[21] & 3) + 1;
        const std::size_t arrays = c[22];
        p = 23;
        for (std::size_t a = 0; a < arrays; ++a) {
            if (size - p < 3)
                return false;
            const std::size_t count = U16Be(c + p + 1);
            p += 3;
            if (!take(count))
                return false;
        }
    }
    // Lengths of 1, 2 or 4 bytes remain.
    if (track->nalLengthSize == 3)
        return false;
    // Units that parse as neither, such as H.265 video parameter sets, are ignored; frame takes
    // the last sequence set read.
    for (const auto& [unit, length] : units) {
        int id = 0;
        SequenceFields sequence;
        PictureFields picture;
        if (ParseSequenceSet(codec, unit, length, &id, &sequence)) {
            track->sets.sequences[id] = sequence;
            track->frame = sequence;
        } else if (ParsePictureSet(codec, unit, length, &id, &picture)) {
            track->sets.pictures[id] = picture;
        }
    }
    return !track->sets.sequences.empty() && !track->sets.pictures.empty();
}

// Keeps the first ftyp of at most 4096 bytes and the last moov that does not run past the end,
// reads moov into memory and parses it there. The first video and first audio track are kept; any
// such track that fails refuses the movie.
bool ReadReferenceMovie(const CByteSource& source, ReferenceMovie* movie, std::string* reason) {
    *movie = ReferenceMovie{};
    std::optional<Mp4Box> moov;
    ForEachBox(source, 0, source.Size(), [&](const Mp4Box& box) {
        if (box.type == FourCc("ftyp") && !box.runsPast && box.size <= 4096 && movie->ftyp.empty()) {
            movie->ftyp.resize(static_cast<std::size_t>(box.size));
            source.ReadUpTo(box.offset, movie->ftyp.data(), movie->ftyp.size());
        }
        if (box.type == FourCc("moov") && !box.runsPast)
            moov = box;
        return true;
    });
    if (!moov) {
        *reason = "it has no index (moov): it is not a whole movie";
        return false;
    }
    // The in-memory root below is built with an 8-byte header, so a 64-bit sized moov is refused,
    // as is one over 48 MiB.
    if (moov->size > kMaxIndex || moov->headerSize != 8) {
        *reason = "its index is too large to read";
        return false;
    }
    movie->moov.resize(static_cast<std::size_t>(moov->size));
    if (source.ReadUpTo(moov->offset, movie->moov.data(), movie->moov.size()) != movie->moov.size()) {
        *reason = "its index cannot be read";
        return false;
    }
    const Index index{movie->moov.data(), movie->moov.size()};
    // The copy starts at moov itself, so its offset in the buffer is 0.
    const Mp4Box root{FourCc("moov"), 0, 8, moov->size, false};
    auto mvhd = index.Find(root, {FourCc("mvhd")});
    if (!mvhd || mvhd->PayloadSize() < 24) {
        *reason = "its index has no movie header";
        return false;
    }
    const std::uint8_t* m = index.At(mvhd->PayloadOffset());
    // The same layout as mdhd: version 1 moves the time scale from 12 to 20.
    movie->movieTimescale = m[0] == 1 ? U32Be(m + 20) : U32Be(m + 12);
    bool haveVideo = false;
    for (const Mp4Box& trak : WholeChildren(index.source, root)) {
        if (trak.type != FourCc("trak"))
            continue;
        ReferenceTrack track;
        bool isVideo = false, isAudio = false;
        if (!ReadTrack(index, trak, &track, &isVideo, &isAudio, reason))
            return false;
        // Later video and audio tracks are read and checked, then dropped.
        if (isVideo && !haveVideo) {
            movie->video = std::move(track);
            haveVideo = true;
        } else if (isAudio && !movie->audio) {
            movie->audio = std::move(track);
        }
    }
    if (!haveVideo) {
        *reason = "it has no video track";
        return false;
    }
    if (movie->movieTimescale == 0) {
        *reason = "its movie header has no time scale";
        return false;
    }
    return true;
}

// Example: "H.264 1920x1080, AAC 2 ch 48000 Hz"; without audio, only the video part.
std::string ReferenceMovie::Describe() const {
    std::string text = video.codec == VideoCodec::kH264 ? "H.264 " : "H.265 ";
    text += std::to_string(video.frame.shownWidth) + "x" + std::to_string(video.frame.shownHeight);
    if (audio) {
        text += audio->audio == AudioFormat::kAac ? ", AAC " : ", PCM ";
        text += std::to_string(audio->channels) + " ch " + std::to_string(audio->sampleRate) + " Hz";
    }
    return text;
}
