// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/MdatWalk.h"

#include "mp4/Bytes.h"
#include "repair/AacFrames.h"
#include "repair/VideoUnits.h"

#include <algorithm>

namespace {

// An AAC frame holds at most 6144 bits per channel.
constexpr std::uint64_t kMaxAacFrame = 8 * 768;
// The audio read at once while its frames are told apart.
constexpr std::uint64_t kAacWindow = 64 * 1024;
// A GPS block the camera writes between samples: a free box whose payload begins "GPS ".
constexpr std::uint64_t kMaxGpsBlock = 1 << 20;
constexpr std::uint64_t kProgressStep = 8 << 20;

std::uint64_t MaxNalSize(const ReferenceTrack& video) {
    return std::clamp<std::uint64_t>(video.maxSampleSize * 8, std::uint64_t(4) << 20,
                                     std::uint64_t(64) << 20);
}

} // namespace

CMdatWalker::CMdatWalker(const ReferenceMovie& reference)
    : m_reference(reference),
      m_units(std::make_unique<CVideoUnits>(reference.video.codec, reference.video.nalLengthSize,
                                            reference.video.sets, MaxNalSize(reference.video))) {
    if (reference.audio && reference.audio->audio == AudioFormat::kAac)
        m_aac = std::make_unique<CAacFrames>(reference.audio->aacConfig);
}

CMdatWalker::~CMdatWalker() = default;

bool CMdatWalker::IsReady() const {
    return !m_reference.audio || m_reference.audio->audio != AudioFormat::kAac || (m_aac && m_aac->IsOpen());
}

CMdatWalker::Next CMdatWalker::WhatStartsAt(const CByteSource& source, std::uint64_t pos, std::uint64_t end) {
    if (pos >= end)
        return Next::kEnd;
    std::uint8_t head[12] = {};
    if (end - pos >= 12 && source.ReadUpTo(pos, head, 12) == 12 && U32Be(head + 4) == FourCc("free") &&
        U32Be(head + 8) == FourCc("GPS ")) {
        const std::uint64_t size = U32Be(head);
        if (size >= 12 && size <= kMaxGpsBlock)
            return size <= end - pos ? Next::kGps : Next::kGpsTruncated;
    }
    switch (m_units->Check(source, pos, end, &m_unit)) {
    case UnitCheck::kComplete:
        return Next::kVideo;
    case UnitCheck::kTruncated:
        return Next::kVideoTruncated;
    case UnitCheck::kMismatch:
        return Next::kMismatch;
    case UnitCheck::kNone:
        break;
    }
    return Next::kOther;
}

// A quick look at bytes in memory: could a GPS block or a picture start here?
bool CMdatWalker::MayBeBoundary(const std::uint8_t* bytes, std::size_t available) const {
    if (available >= 12 && U32Be(bytes + 4) == FourCc("free") && U32Be(bytes + 8) == FourCc("GPS "))
        return true;
    return m_units->MayStartIn(bytes, available);
}

// The first place in (from, to] where audio may end, looked for in memory first; 0 when
// there is none.
std::uint64_t CMdatWalker::NextBoundary(const CByteSource& source, std::uint64_t from, std::uint64_t to,
                                        std::uint64_t step, std::uint64_t end) {
    constexpr std::uint64_t kLook = 64;    // enough of a picture's start for the quick look
    constexpr std::uint64_t kPiece = 4096; // read a piece at a time: the end is mostly near
    std::uint8_t bytes[kPiece + kLook];
    std::uint64_t held = 0, heldFrom = 0;
    for (std::uint64_t at = from + step; at <= to; at += step) {
        if (at == end)
            return at;
        if (at < heldFrom || at + std::min(kLook, end - at) > heldFrom + held) {
            heldFrom = at;
            held = source.ReadUpTo(at, bytes, static_cast<std::size_t>(std::min(kPiece + kLook, end - at)));
        }
        const std::size_t i = static_cast<std::size_t>(at - heldFrom);
        if (i < held && MayBeBoundary(bytes + i, static_cast<std::size_t>(held - i)) &&
            IsBoundary(source, at, end))
            return at;
    }
    return 0;
}

// Where audio may end: the data's end, a GPS block, or a picture (whole or cut short).
bool CMdatWalker::IsBoundary(const CByteSource& source, std::uint64_t pos, std::uint64_t end) {
    if (pos == end)
        return true;
    std::uint8_t head[12] = {};
    if (end - pos >= 12 && source.ReadUpTo(pos, head, 12) == 12 && U32Be(head + 4) == FourCc("free") &&
        U32Be(head + 8) == FourCc("GPS "))
        return true;
    if (!m_units->MayStart(source, pos, end))
        return false;
    const Next next = WhatStartsAt(source, pos, end);
    return next == Next::kVideo || next == Next::kVideoTruncated || next == Next::kMismatch;
}

std::uint64_t CMdatWalker::PcmRun(const CByteSource& source, std::uint64_t pos, std::uint64_t end) {
    const ReferenceTrack& audio = *m_reference.audio;
    const std::uint64_t step = audio.pcmSampleSize;
    // The camera's own chunk sizes first: they are where the next sample most likely starts.
    for (std::uint64_t bytes : audio.pcmChunkSizes)
        if (bytes <= end - pos && IsBoundary(source, pos + bytes, end))
            return bytes;
    const std::uint64_t limit = std::min(end - pos, audio.maxChunkBytes * 2);
    if (const std::uint64_t at = NextBoundary(source, pos, pos + limit, step, end))
        return at - pos;
    // At the end of the data: the last chunk was cut short; its whole samples are kept.
    if (end - pos <= audio.maxChunkBytes * 2)
        return (end - pos) / step * step;
    return 0;
}

// An AAC run ends where a picture, a GPS block or the data's end begins; its frames must fill
// it exactly. Each place that may end it is tried in order, and the run is decoded once for
// each that holds.
std::uint64_t CMdatWalker::AacRun(const CByteSource& source, std::uint64_t pos, std::uint64_t end,
                                  std::vector<std::uint32_t>* sizes) {
    const std::uint64_t limit = std::min(end, pos + kAacWindow);
    std::vector<std::uint8_t> run;
    bool usedUp = false;
    for (std::uint64_t e = pos; (e = NextBoundary(source, e, limit, 1, end)) != 0;) {
        run.resize(static_cast<std::size_t>(e - pos));
        if (source.ReadUpTo(pos, run.data(), run.size()) != run.size())
            return 0;
        const std::vector<std::size_t> starts = m_aac->FrameStarts(run.data(), run.size(), &usedUp);
        if (!usedUp)
            continue;
        for (std::size_t i = 0; i + 1 < starts.size(); ++i)
            sizes->push_back(static_cast<std::uint32_t>(starts[i + 1] - starts[i]));
        sizes->push_back(static_cast<std::uint32_t>(run.size() - starts.back()));
        return e - pos;
    }
    // No end in sight: the data ends inside the run's last frame, or the run is longer than
    // one look. The frames whose ends are known are kept; the walk goes on after them.
    run.resize(static_cast<std::size_t>(limit - pos));
    if (source.ReadUpTo(pos, run.data(), run.size()) != run.size())
        return 0;
    const std::vector<std::size_t> starts = m_aac->FrameStarts(run.data(), run.size(), &usedUp);
    if (starts.empty())
        return 0;
    const std::size_t kept = usedUp && limit == end ? starts.size() : starts.size() - 1;
    for (std::size_t i = 0; i < kept; ++i)
        sizes->push_back(
            static_cast<std::uint32_t>((i + 1 < starts.size() ? starts[i + 1] : run.size()) - starts[i]));
    return kept == starts.size() ? run.size() : starts[kept];
}

void CMdatWalker::AddChunk(FoundSamples* found, TrackId track, std::uint64_t offset, std::uint64_t bytes,
                           std::uint32_t count) {
    if (!found->chunks.empty() && found->chunks.back().track == track && m_lastChunkEnd == offset)
        found->chunks.back().count += count;
    else
        found->chunks.push_back({offset, count, track});
    m_lastChunkEnd = offset + bytes;
}

WalkOutcome CMdatWalker::Walk(const CByteSource& source, std::uint64_t begin, std::uint64_t end,
                              FoundSamples* found, const WalkControl& control) {
    *found = FoundSamples{};
    found->begin = found->end = begin;
    m_lastChunkEnd = 0;
    CPictureOrder order;
    std::uint64_t pos = begin, reported = begin;
    for (;;) {
        if (control.cancel && control.cancel->load())
            return {WalkStop::kCancelled, pos};
        if (control.progress && pos - reported >= kProgressStep) {
            control.progress(pos - begin, end - begin);
            reported = pos;
        }
        const Next next = WhatStartsAt(source, pos, end);
        if (next == Next::kEnd || next == Next::kVideoTruncated || next == Next::kGpsTruncated)
            return {WalkStop::kDataEnd, pos};
        if (next == Next::kMismatch)
            return {WalkStop::kMismatch, pos};
        if (next == Next::kGps) {
            std::uint8_t head[4];
            source.ReadUpTo(pos, head, 4);
            found->gps.push_back({pos, U32Be(head)});
            pos += U32Be(head);
            found->end = pos;
            continue;
        }
        if (next == Next::kVideo) {
            const VideoUnit unit = m_unit; // what WhatStartsAt found here
            m_units->Accept();
            FoundVideoSample sample;
            sample.offset = pos;
            sample.size = static_cast<std::uint32_t>(unit.size);
            sample.key = unit.key;
            const auto index = static_cast<std::int64_t>(found->video.size());
            sample.orderCount =
                static_cast<std::int32_t>(order.Next(*unit.order, m_units->Log2MaxPocLsb(), index));
            sample.orderEpoch = static_cast<std::int32_t>(order.Epoch());
            AddChunk(found, TrackId::kVideo, pos, unit.size, 1);
            found->video.push_back(sample);
            pos += unit.size;
            found->end = pos;
            continue;
        }
        if (!m_reference.audio)
            return {WalkStop::kUnrecognized, pos};
        if (m_reference.audio->audio == AudioFormat::kPcm) {
            const std::uint64_t bytes = PcmRun(source, pos, end);
            if (bytes == 0)
                return {end - pos < m_reference.audio->pcmSampleSize ? WalkStop::kDataEnd
                                                                     : WalkStop::kUnrecognized,
                        pos};
            const std::uint64_t count = bytes / m_reference.audio->pcmSampleSize;
            AddChunk(found, TrackId::kAudio, pos, bytes, static_cast<std::uint32_t>(count));
            found->pcmSamples += count;
            pos += bytes;
        } else {
            const std::size_t before = found->aacSizes.size();
            const std::uint64_t bytes = AacRun(source, pos, end, &found->aacSizes);
            const std::uint64_t count = found->aacSizes.size() - before;
            if (bytes == 0 || count == 0) {
                // The data ends inside a frame, or these bytes are no audio of the reference's kind.
                return {end - pos <= kMaxAacFrame ? WalkStop::kDataEnd : WalkStop::kUnrecognized, pos};
            }
            AddChunk(found, TrackId::kAudio, pos, bytes, static_cast<std::uint32_t>(count));
            pos += bytes;
        }
        found->end = pos;
    }
}

void TrimAudioToVideo(const ReferenceMovie& reference, FoundSamples* found) {
    if (!reference.audio)
        return;
    const ReferenceTrack& video = reference.video;
    const ReferenceTrack& audio = *reference.audio;
    // Whole audio samples that fit in the video's time.
    const long double seconds =
        static_cast<long double>(found->video.size()) * video.sampleDelta / video.timescale;
    const auto fit = static_cast<std::uint64_t>(seconds * audio.timescale / audio.sampleDelta);
    const bool pcm = audio.audio == AudioFormat::kPcm;
    std::uint64_t have = pcm ? found->pcmSamples : found->aacSizes.size();
    if (have <= fit)
        return;
    std::uint64_t drop = have - fit;
    for (auto chunk = found->chunks.rbegin(); chunk != found->chunks.rend() && drop > 0; ++chunk) {
        if (chunk->track != TrackId::kAudio)
            continue;
        const std::uint64_t take = std::min<std::uint64_t>(drop, chunk->count);
        chunk->count -= static_cast<std::uint32_t>(take);
        drop -= take;
    }
    std::erase_if(found->chunks, [](const FoundChunk& chunk) { return chunk.count == 0; });
    if (pcm)
        found->pcmSamples = fit;
    else
        found->aacSizes.resize(static_cast<std::size_t>(fit));
}
