// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/CutMoviePictures.h"

#include "mp4/Bytes.h"

#include <algorithm>
#include <vector>

namespace {

// The first key frame lies at the start of the data, after at most a little audio and a GPS
// block; a few megabytes hold it at any bit rate a camera uses.
constexpr std::uint64_t kLookSpan = 8 << 20;
// Parameter sets are small; a longer "set" is other bytes.
constexpr std::uint32_t kMaxSetLength = 4096;
// Cameras write four-byte unit lengths; shorter ones would match too much of the audio.
constexpr std::size_t kLengthSize = 4;

bool IsSequenceHeader(VideoCodec codec, const std::uint8_t* nal) {
    if (codec == VideoCodec::kH264) // nal_ref_idc set, type 7
        return (nal[0] & 0x9F) == 7 && (nal[0] & 0x60) != 0;
    return nal[0] == (33 << 1) && nal[1] == 1; // type 33, layer 0, temporal id 0
}

bool IsPictureSet(VideoCodec codec, const std::uint8_t* nal, std::size_t size) {
    int id = 0;
    PictureFields fields;
    return ParsePictureSet(codec, nal, size, &id, &fields);
}

bool IsPictureSetHeader(VideoCodec codec, const std::uint8_t* nal) {
    if (codec == VideoCodec::kH264)
        return (nal[0] & 0x9F) == 8 && (nal[0] & 0x60) != 0;
    return (nal[0] >> 1) == 34 && (nal[0] & 1) == 0 && nal[1] == 1;
}

// A length-prefixed sequence set at bytes[at] followed by a picture set of the same codec.
std::optional<CutMoviePictures> SetsAt(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
    const std::uint32_t length = U32Be(bytes + at);
    if (length < 4 || length > kMaxSetLength || size - at - kLengthSize < length + kLengthSize + 2)
        return std::nullopt;
    const std::uint8_t* nal = bytes + at + kLengthSize;
    const std::uint8_t* next = nal + length;
    const std::uint32_t nextLength = U32Be(next);
    if (nextLength < 2 || nextLength > kMaxSetLength ||
        std::size_t(next + kLengthSize - bytes) + nextLength > size)
        return std::nullopt;
    for (VideoCodec codec : {VideoCodec::kH264, VideoCodec::kH265}) {
        if (!IsSequenceHeader(codec, nal) || !IsPictureSetHeader(codec, next + kLengthSize))
            continue;
        CutMoviePictures pictures;
        pictures.codec = codec;
        int id = 0;
        if (ParseSequenceSet(codec, nal, length, &id, &pictures.frame) &&
            IsPictureSet(codec, next + kLengthSize, nextLength))
            return pictures;
    }
    return std::nullopt;
}

} // namespace

std::string DescribePictures(VideoCodec codec, const SequenceFields& frame) {
    return std::to_string(frame.shownWidth) + "x" + std::to_string(frame.shownHeight) +
           (codec == VideoCodec::kH264 ? " H.264" : " H.265");
}

std::optional<CutMoviePictures> FindCutMoviePictures(const CByteSource& source, std::uint64_t begin,
                                                     std::uint64_t end) {
    end = std::min({end, source.Size(), begin + kLookSpan});
    // A piece at a time, each holding a whole pair of sets past its last start: the first key
    // frame is mostly in the first piece.
    constexpr std::size_t kPiece = 1 << 20;
    constexpr std::size_t kOverlap = 2 * (kLengthSize + kMaxSetLength);
    std::vector<std::uint8_t> bytes;
    for (std::uint64_t from = begin; from < end; from += kPiece) {
        bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPiece + kOverlap, end - from)));
        bytes.resize(source.ReadUpTo(from, bytes.data(), bytes.size()));
        const std::size_t size = bytes.size();
        for (std::size_t at = 0; at < kPiece && at + kLengthSize + 2 < size; ++at) {
            // The quick test first: a set's length below 4097 begins with two zero bytes.
            if (bytes[at] != 0 || bytes[at + 1] != 0 || bytes[at + 2] > kMaxSetLength >> 8)
                continue;
            if (auto pictures = SetsAt(bytes.data(), size, at))
                return pictures;
        }
        if (size < kPiece)
            break;
    }
    return std::nullopt;
}
