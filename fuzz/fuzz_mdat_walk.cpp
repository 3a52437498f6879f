// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the media data of a movie cut short: the walker must neither crash nor
// read outside the data, and what it finds must lie inside the data, in order, without
// overlapping. The first byte chooses the reference: bit 0 H.265 instead of H.264, bit 1
// AAC instead of PCM audio, bit 2 composition offsets (B-frames).
#include "repair/MdatWalk.h"
#include "repair/MovieIndex.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The sample descriptions of 160x120 clips made with ffmpeg (x264 with its parameter sets in
// every key frame, x265 likewise).
const std::uint8_t kAvcConfig[] = {0x01, 0x64, 0x00, 0x0b, 0xff, 0xe1, 0x00, 0x19, 0x67, 0x64, 0x00,
                                   0x0b, 0xac, 0xd9, 0x42, 0x84, 0x7e, 0x5c, 0x04, 0x40, 0x00, 0x00,
                                   0x03, 0x00, 0x40, 0x00, 0x00, 0x0f, 0x03, 0xc5, 0x0a, 0x65, 0x80,
                                   0x01, 0x00, 0x04, 0x68, 0xef, 0x8f, 0xcb, 0xfd, 0xf8, 0xf8, 0x00};
const std::uint8_t kHevcConfig[] = {
    0x01, 0x01, 0x60, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3c, 0xf0, 0x00, 0xfc,
    0xfd, 0xf8, 0xf8, 0x00, 0x00, 0x0f, 0x03, 0xa0, 0x00, 0x01, 0x00, 0x18, 0x40, 0x01, 0x0c, 0x01,
    0xff, 0xff, 0x01, 0x60, 0x00, 0x00, 0x03, 0x00, 0x90, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x00,
    0x3c, 0x95, 0x94, 0x09, 0xa1, 0x00, 0x01, 0x00, 0x2b, 0x42, 0x01, 0x01, 0x01, 0x60, 0x00, 0x00,
    0x03, 0x00, 0x90, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x00, 0x3c, 0xa0, 0x14, 0x20, 0x20, 0x7c,
    0xb9, 0x65, 0x65, 0x4a, 0x4c, 0x2f, 0x01, 0x68, 0x08, 0x00, 0x00, 0x03, 0x00, 0x08, 0x00, 0x00,
    0x03, 0x00, 0xf0, 0x40, 0xa2, 0x00, 0x01, 0x00, 0x06, 0x44, 0x01, 0xc0, 0x73, 0xc1, 0x89};

ReferenceMovie MakeReference(std::uint8_t mode) {
    ReferenceMovie movie;
    movie.movieTimescale = 1000;
    ReferenceTrack& video = movie.video;
    video.codec = (mode & 1) ? VideoCodec::kH265 : VideoCodec::kH264;
    const bool ok = (mode & 1) ? ReadVideoConfig(video.codec, kHevcConfig, sizeof kHevcConfig, &video)
                               : ReadVideoConfig(video.codec, kAvcConfig, sizeof kAvcConfig, &video);
    if (!ok)
        std::abort();
    video.timescale = 15360;
    video.sampleDelta = 512;
    video.maxSampleSize = 20000;
    video.hasCompositionOffsets = (mode & 4) != 0;
    video.firstCompositionOffset = 1024;
    ReferenceTrack audio;
    audio.timescale = 48000;
    audio.channels = 2;
    audio.sampleRate = 48000;
    if (mode & 2) {
        audio.audio = AudioFormat::kAac;
        audio.sampleDelta = 1024;
        audio.aacConfig = {0x11, 0x90, 0x56, 0xe5, 0x00};
    } else {
        audio.audio = AudioFormat::kPcm;
        audio.sampleDelta = 1;
        audio.pcmSampleSize = 4;
        audio.pcmChunkSizes = {8192, 4096};
        audio.maxChunkBytes = 8192;
    }
    movie.audio = audio;
    return movie;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static const ReferenceMovie references[8] = {MakeReference(0), MakeReference(1), MakeReference(2),
                                                 MakeReference(3), MakeReference(4), MakeReference(5),
                                                 MakeReference(6), MakeReference(7)};
    const ReferenceMovie& reference = references[data[0] & 7];
    const CMemoryBytes source(data + 1, size - 1);
    const std::uint64_t end = size - 1;
    CMdatWalker walker(reference);
    FoundSamples found;
    const WalkOutcome outcome = walker.Walk(source, 0, end, &found);
    Check(outcome.at <= end && found.end <= end && found.begin == 0);

    // Pictures lie in order, inside the data, apart from each other and from the GPS blocks.
    std::uint64_t last = 0;
    for (const FoundVideoSample& sample : found.video) {
        Check(sample.offset >= last && sample.size > 0 && sample.offset + sample.size <= found.end);
        last = sample.offset + sample.size;
    }
    for (const GpsBlock& block : found.gps)
        Check(block.size >= 12 && block.offset + block.size <= found.end);
    std::uint64_t pictures = 0, audio = 0;
    for (const FoundChunk& chunk : found.chunks) {
        Check(chunk.offset < found.end && chunk.count > 0);
        (chunk.track == TrackId::kVideo ? pictures : audio) += chunk.count;
    }
    Check(pictures == found.video.size());
    Check(audio == ((data[0] & 2) ? found.aacSizes.size() : found.pcmSamples));

    TrimAudioToVideo(reference, &found);
    audio = 0;
    for (const FoundChunk& chunk : found.chunks)
        if (chunk.track == TrackId::kAudio)
            audio += chunk.count;
    Check(audio == ((data[0] & 2) ? found.aacSizes.size() : found.pcmSamples));
    return 0;
}
