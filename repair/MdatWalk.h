// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/ByteSource.h"
#include "repair/ReferenceMovie.h"
#include "repair/VideoUnits.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The samples found in the media data of a movie cut short, in file order.

struct FoundVideoSample {
    // Kept small: a movie of hours has hundreds of thousands of them.
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
    // The picture order count and its epoch (a new one at each IDR): the order they are shown in.
    std::int32_t orderEpoch = 0;
    std::int32_t orderCount = 0;
    bool key = false;
};

enum class TrackId : std::uint8_t { kVideo, kAudio };

// A run of samples of one track that lie back to back, in the order of the file. Audio PCM
// is counted in samples of the size table's size, AAC in the entries of aacSizes.
struct FoundChunk {
    std::uint64_t offset = 0;
    std::uint32_t count = 0;
    TrackId track = TrackId::kVideo;
};

struct GpsBlock {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

struct FoundSamples {
    std::vector<FoundVideoSample> video;
    std::vector<std::uint32_t> aacSizes;
    std::uint64_t pcmSamples = 0;
    std::vector<FoundChunk> chunks;
    std::vector<GpsBlock> gps;
    std::uint64_t begin = 0; // the data's first byte
    std::uint64_t end = 0;   // past the last byte of the last thing found
};

enum class WalkStop {
    kDataEnd,      // all data read, or the last sample was cut short
    kUnrecognized, // bytes that are neither a sample nor a GPS block
    kMismatch,     // a picture of other settings than the reference's
    kCancelled,
};

struct WalkOutcome {
    WalkStop stop = WalkStop::kDataEnd;
    std::uint64_t at = 0; // where the walk stopped
};

// Progress in bytes of the data walked, and a flag that stops the walk when set.
struct WalkControl {
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    const std::atomic<bool>* cancel = nullptr;
};

class CAacFrames;

class CMdatWalker {
public:
    explicit CMdatWalker(const ReferenceMovie& reference);
    ~CMdatWalker();
    CMdatWalker(const CMdatWalker&) = delete;
    CMdatWalker& operator=(const CMdatWalker&) = delete;

    // False when the reference's audio cannot be read here (no AAC decoder).
    bool IsReady() const;
    // Walks [begin, end) of source in order and gathers every whole sample.
    WalkOutcome Walk(const CByteSource& source, std::uint64_t begin, std::uint64_t end, FoundSamples* found,
                     const WalkControl& control = {});

private:
    enum class Next { kVideo, kVideoTruncated, kGps, kGpsTruncated, kMismatch, kOther, kEnd };
    Next WhatStartsAt(const CByteSource& source, std::uint64_t pos, std::uint64_t end);
    bool IsBoundary(const CByteSource& source, std::uint64_t pos, std::uint64_t end);
    bool MayBeBoundary(const std::uint8_t* bytes, std::size_t available) const;
    std::uint64_t NextBoundary(const CByteSource& source, std::uint64_t from, std::uint64_t to,
                               std::uint64_t step, std::uint64_t end);
    std::uint64_t PcmRun(const CByteSource& source, std::uint64_t pos, std::uint64_t end);
    std::uint64_t AacRun(const CByteSource& source, std::uint64_t pos, std::uint64_t end,
                         std::vector<std::uint32_t>* sizes);
    void AddChunk(FoundSamples* found, TrackId track, std::uint64_t offset, std::uint64_t bytes,
                  std::uint32_t count);

    const ReferenceMovie& m_reference;
    std::unique_ptr<CVideoUnits> m_units;
    std::unique_ptr<CAacFrames> m_aac;
    std::uint64_t m_lastChunkEnd = 0;
    VideoUnit m_unit; // the picture the last look found
};

// Shortens the audio to the video's length when it runs past it, so both end together.
void TrimAudioToVideo(const ReferenceMovie& reference, FoundSamples* found);
