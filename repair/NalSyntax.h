// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

// The few fields of H.264 and H.265 parameter sets and slice headers that tell where a
// picture starts, how large the frame is, and where it stands in presentation order.

enum class VideoCodec { kH264, kH265 };

struct SequenceFields {
    int width = 0; // in luma samples (H.264: whole macroblocks)
    int height = 0;
    // What is shown of it, after the cropping window (a 1080p picture is coded 1088 high).
    int shownWidth = 0;
    int shownHeight = 0;
    int profile = 0;
    int chromaFormat = 1;
    int bitDepthLuma = 8;
    bool separateColourPlanes = false;
    // H.264
    int log2MaxFrameNum = 4;
    int pocType = 0;
    bool frameMbsOnly = true;
    // both
    int log2MaxPocLsb = 4;
    bool SameFrameAs(const SequenceFields& other) const {
        return width == other.width && height == other.height && profile == other.profile &&
               chromaFormat == other.chromaFormat && bitDepthLuma == other.bitDepthLuma;
    }
};

struct PictureFields {
    int sequenceId = 0;
    // H.265
    bool dependentSliceSegments = false;
    bool outputFlagPresent = false;
    int extraSliceHeaderBits = 0;
};

// The parameter sets in force, by id; in-band sets replace those of the sample description.
struct ParameterSets {
    std::map<int, SequenceFields> sequences;
    std::map<int, PictureFields> pictures;
};

// Parses a parameter set NAL unit (header included) into sets; false when it is not one
// or cannot be read.
bool ParseSequenceSet(VideoCodec codec, const std::uint8_t* nal, std::size_t size, int* id,
                      SequenceFields* fields);
bool ParsePictureSet(VideoCodec codec, const std::uint8_t* nal, std::size_t size, int* id,
                     PictureFields* fields);

// What the first slice of a picture says about its order.
struct SliceOrder {
    bool resetsOrder = false; // IDR (and H.265 BLA): presentation order starts again
    int pocLsb = 0;
    bool isReference = true;       // counts as the previous picture for the next one's order
    bool pocInDecodeOrder = false; // the stream's pictures come out in decoding order
};

// Reads the slice header of a picture's first slice (header included); nullopt when its
// parameter sets are unknown or it cannot be read.
std::optional<SliceOrder> ParseSliceOrder(VideoCodec codec, const std::uint8_t* nal, std::size_t size,
                                          const ParameterSets& sets);

// Presentation order of pictures from their slice headers: a running picture order count.
class CPictureOrder {
public:
    // The picture's order count within its epoch (which starts again at each IDR).
    std::int64_t Next(const SliceOrder& slice, int log2MaxPocLsb, std::int64_t decodeIndex);
    std::int64_t Epoch() const { return m_epoch; }

private:
    std::int64_t m_epoch = 0;
    std::int64_t m_prevMsb = 0;
    std::int64_t m_prevLsb = 0;
};
