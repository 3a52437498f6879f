// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/ByteSource.h"
#include "repair/NalSyntax.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a good movie of the same camera tells about the one cut short: its tracks, their
// sample descriptions, time scales and sample durations, and how its audio was chunked.

enum class AudioFormat { kPcm, kAac };

struct ReferenceTrack {
    std::uint64_t trakOffset = 0; // the track's box within the index bytes
    std::uint64_t trakSize = 0;
    std::uint32_t timescale = 0;
    std::uint32_t sampleDelta = 0; // the most common duration of a sample
    std::uint32_t format = 0;      // the sample description's code: avc1, hvc1, mp4a, sowt...
    std::uint64_t maxSampleSize = 0;
    double maxChunkSeconds = 0; // the longest time one chunk holds
    // video
    VideoCodec codec = VideoCodec::kH264;
    int nalLengthSize = 4;
    ParameterSets sets;
    SequenceFields frame;
    bool hasCompositionOffsets = false; // B-frames: pictures are shown in another order
    std::uint32_t firstCompositionOffset = 0;
    bool hasSyncTable = false;
    // audio
    AudioFormat audio = AudioFormat::kPcm;
    std::vector<std::uint8_t> aacConfig;
    std::uint32_t pcmSampleSize = 0;          // bytes of one sample of the size table
    std::vector<std::uint64_t> pcmChunkSizes; // the chunk sizes in bytes, most common first
    std::uint64_t maxChunkBytes = 0;
    int channels = 0;
    std::uint32_t sampleRate = 0;
};

struct ReferenceMovie {
    std::vector<std::uint8_t> ftyp; // the whole box
    std::vector<std::uint8_t> moov; // the whole box
    std::uint32_t movieTimescale = 0;
    ReferenceTrack video;
    std::optional<ReferenceTrack> audio;
    // "H.264 1920x1080, AAC 2 ch 48000 Hz"
    std::string Describe() const;
};

// Reads the index of a whole movie; false with the reason when it has none, or holds no
// H.264 or H.265 video, or an audio format other than PCM or AAC.
bool ReadReferenceMovie(const CByteSource& source, ReferenceMovie* movie, std::string* reason);

// Builds the video description from an avcC or hvcC payload; false when it cannot be read.
bool ReadVideoConfig(VideoCodec codec, const std::uint8_t* config, std::size_t size, ReferenceTrack* track);
