// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/NalSyntax.h"

#include "repair/BitReader.h"

namespace {

// Reads past one scaling list by following its delta coding, so the fields after it line up; no
// values are kept. Each delta moves the scale modulo 256. Once a scale of 0 is reached, no further
// deltas are read, although the loop still counts on to size; it also stops at an overrun.
void SkipScalingList(CBitReader& bits, int size) {
    int last = 8, next = 8;
    for (int j = 0; j < size && !bits.Overrun(); ++j) {
        // Example: last 8 and a delta of -8 give (8 - 8 + 256) % 256 = 0, so no more bits are read
        // for this list.
        if (next != 0)
            next = (last + bits.Se() + 256) % 256;
        last = next == 0 ? last : next;
    }
}

// The profiles whose sequence sets carry chroma format, bit depths and scaling matrices before the
// frame number field; for any other profile the code goes straight to that field with the defaults
// of SequenceFields.
bool IsHighProfile(int profile) {
    switch (profile) {
    case 100:
    case 110:
    case 122:
    case 244:
    case 44:
    case 83:
    case 86:
    case 118:
    case 128:
    case 138:
    case 139:
    case 134:
    case 135:
        return true;
    default:
        return false;
    }
}

// The size shown once the cropped columns and rows are taken off; the coded size when the
// offsets take off more than there is.
void ShownSize(SequenceFields* f, std::uint64_t columns, std::uint64_t rows) {
    // Both offsets must leave at least one column and one row, or the coded size is kept as shown.
    // Example: height 1088 with 8 rows cropped shows 1080.
    const bool fits = columns < std::uint64_t(f->width) && rows < std::uint64_t(f->height);
    f->shownWidth = fits ? f->width - int(columns) : f->width;
    f->shownHeight = fits ? f->height - int(rows) : f->height;
}

// Reads an H.264 sequence set from just past its one-byte header, in syntax order, skipping what
// is not kept. Apart from the cycle length, the reader is checked only at the end, so one overrun
// test and the range tests decide the result.
bool ParseH264Sequence(CBitReader& bits, int* id, SequenceFields* f) {
    f->profile = int(bits.Bits(8));
    bits.Skip(16); // constraint flags, level
    *id = int(bits.Ue());
    if (IsHighProfile(f->profile)) {
        f->chromaFormat = int(bits.Ue());
        if (f->chromaFormat == 3)
            f->separateColourPlanes = bits.Bit();
        // Coded as the offset from 8: a coded 2 gives 10-bit.
        f->bitDepthLuma = 8 + int(bits.Ue());
        bits.Ue(); // chroma bit depth
        bits.Skip(1);
        // Scaling matrix present: 8 list flags, or 12 with 4:4:4; the first six lists are 4x4 (16
        // entries), the rest 8x8 (64).
        if (bits.Bit())
            for (int i = 0; i < (f->chromaFormat != 3 ? 8 : 12); ++i)
                if (bits.Bit())
                    SkipScalingList(bits, i < 6 ? 16 : 64);
    }
    // Both lengths are coded minus 4: a coded 0 gives 4 bits.
    f->log2MaxFrameNum = int(bits.Ue()) + 4;
    f->pocType = int(bits.Ue());
    if (f->pocType == 0) {
        f->log2MaxPocLsb = int(bits.Ue()) + 4;
    } else if (f->pocType == 1) {
        bits.Skip(1);
        bits.Se();
        bits.Se();
        const std::uint32_t cycle = bits.Ue();
        // The cycle length bounds a loop of reads, so above 255 the set is refused before reading
        // it.
        if (cycle > 255)
            return false;
        for (std::uint32_t i = 0; i < cycle; ++i)
            bits.Se();
    }
    bits.Ue(); // reference frames
    bits.Skip(1);
    // The width is coded in macroblocks minus one and the height in map units minus one; a map
    // unit covers two macroblock rows when pictures may be fields, hence the doubling below.
    // Example: a coded 119 gives 120 macroblocks, 1920 wide.
    const std::uint32_t widthMbs = bits.Ue() + 1, heightUnits = bits.Ue() + 1;
    f->frameMbsOnly = bits.Bit();
    f->width = int(widthMbs * 16);
    f->height = int(heightUnits * 16 * (f->frameMbsOnly ? 1 : 2));
    if (!f->frameMbsOnly)
        bits.Skip(1); // adaptive frame and field
    bits.Skip(1);     // direct 8x8 inference
    std::uint32_t crop[4] = {};
    if (bits.Bit())
        for (std::uint32_t& offset : crop)
            offset = bits.Ue();
    // The cropping offsets count chroma samples, and field pairs when pictures are fields.
    const bool chroma = !f->separateColourPlanes && f->chromaFormat != 0;
    // Example: 4:2:0 progressive gives unitX 2 and unitY 2, so a bottom offset of 4 removes 8
    // rows, 1088 to 1080; with fields unitY becomes 4. Monochrome or separate planes count luma
    // samples.
    const std::uint32_t unitX = chroma && f->chromaFormat != 3 ? 2 : 1;
    const std::uint32_t unitY = (chroma && f->chromaFormat == 1 ? 2 : 1) * (f->frameMbsOnly ? 1 : 2);
    ShownSize(f, unitX * (std::uint64_t(crop[0]) + crop[1]), unitY * (std::uint64_t(crop[2]) + crop[3]));
    // Refuses ids from 32, lengths over 16 bits, an order type above 2, and 2048 or more units
    // either way.
    return !bits.Overrun() && *id < 32 && f->log2MaxFrameNum <= 16 && f->log2MaxPocLsb <= 16 &&
           f->pocType <= 2 && widthMbs < 2048 && heightUnits < 2048;
}

// Reads an H.265 sequence set from past its two-byte header: the profile, tier and level block is
// mostly skipped by fixed widths, then the id, chroma format, size, conformance window, luma bit
// depth and order count length are read.
bool ParseH265SequenceFull(CBitReader& bits, int* id, SequenceFields* f) {
    // Skips the video parameter set id; the next three bits give the sub-layer count minus one, at
    // most 7, which keeps the arrays of 8 in bounds.
    bits.Skip(4);
    const int maxSubLayersMinus1 = int(bits.Bits(3));
    // The nesting flag, then profile space and tier (2 + 1 bits) before the 5-bit profile.
    bits.Skip(1);
    bits.Skip(3);
    f->profile = int(bits.Bits(5));
    // the remaining 80 bits of the general profile and the 8 of the general level
    bits.Skip(80 + 8);
    bool profile[8] = {}, level[8] = {};
    for (int i = 0; i < maxSubLayersMinus1; ++i) {
        profile[i] = bits.Bit();
        level[i] = bits.Bit();
    }
    // With any sub-layers the flag pairs are padded to eight with 2-bit fields: 3 sub-layers
    // beyond the first leave 5 pairs, 10 bits.
    if (maxSubLayersMinus1 > 0)
        bits.Skip(2 * (8 - maxSubLayersMinus1));
    // Then each sub-layer's profile, when present, takes 88 bits and its level 8.
    for (int i = 0; i < maxSubLayersMinus1; ++i)
        bits.Skip((profile[i] ? 88 : 0) + (level[i] ? 8 : 0));
    *id = int(bits.Ue());
    f->chromaFormat = int(bits.Ue());
    if (f->chromaFormat == 3)
        f->separateColourPlanes = bits.Bit();
    // Coded directly in luma samples, not in blocks.
    f->width = int(bits.Ue());
    f->height = int(bits.Ue());
    std::uint32_t window[4] = {};
    if (bits.Bit()) // the conformance window, in chroma samples
        for (std::uint32_t& offset : window)
            offset = bits.Ue();
    const bool chroma = !f->separateColourPlanes && f->chromaFormat != 0;
    const std::uint32_t unitX = chroma && f->chromaFormat != 3 ? 2 : 1;
    // No field doubling here. Example in 4:2:0: a bottom offset of 4 removes 8 rows.
    const std::uint32_t unitY = chroma && f->chromaFormat == 1 ? 2 : 1;
    ShownSize(f, unitX * (std::uint64_t(window[0]) + window[1]),
              unitY * (std::uint64_t(window[2]) + window[3]));
    f->bitDepthLuma = 8 + int(bits.Ue());
    // The chroma bit depth, not kept.
    bits.Ue();
    f->log2MaxPocLsb = int(bits.Ue()) + 4;
    // Ids below 16, an order length of at most 16 bits, and a size from 1 to 16888 each way.
    return !bits.Overrun() && *id < 16 && f->log2MaxPocLsb <= 16 && f->width > 0 && f->height > 0 &&
           f->width <= 16888 && f->height <= 16888;
}

// H.264 NAL headers take one byte, H.265 two; the payload follows.
int HeaderSize(VideoCodec codec) {
    return codec == VideoCodec::kH264 ? 1 : 2;
}

// The bits after a unit's header, nullopt when there are none; the fields start afresh.
template <typename Fields>
std::optional<CBitReader> PayloadBits(VideoCodec codec, const std::uint8_t* nal, std::size_t size,
                                      Fields* fields) {
    *fields = Fields{};
    const std::size_t header = std::size_t(HeaderSize(codec));
    // A unit with nothing past its header gives nullopt; the fields have still been reset.
    if (size <= header)
        return std::nullopt;
    return CBitReader(nal + header, size - header);
}

// The picture set a slice names and the sequence set that one names; null when unknown.
struct SetsInForce {
    const PictureFields* picture = nullptr;
    const SequenceFields* sequence = nullptr;
};
// Looks up the slice's picture set, then that set's sequence set; both pointers are set or
// neither, so a caller that checks sequence may use picture too. They point into the maps.
SetsInForce FindSets(const ParameterSets& sets, int pictureId) {
    const auto pps = sets.pictures.find(pictureId);
    if (pps == sets.pictures.end())
        return {};
    const auto sps = sets.sequences.find(pps->second.sequenceId);
    if (sps == sets.sequences.end())
        return {};
    return {&pps->second, &sps->second};
}

} // namespace

// False unless the header's type is a sequence set (7 in H.264, 33 in H.265) and the payload
// parses; fields are reset even then.
bool ParseSequenceSet(VideoCodec codec, const std::uint8_t* nal, std::size_t size, int* id,
                      SequenceFields* fields) {
    auto bits = PayloadBits(codec, nal, size, fields);
    if (!bits)
        return false;
    if (codec == VideoCodec::kH264)
        return (nal[0] & 31) == 7 && ParseH264Sequence(*bits, id, fields);
    return ((nal[0] >> 1) & 63) == 33 && ParseH265SequenceFull(*bits, id, fields);
}

// Both codecs start with the set's id and its sequence set id; only H.265 goes on to the three
// fields its slice headers need.
bool ParsePictureSet(VideoCodec codec, const std::uint8_t* nal, std::size_t size, int* id,
                     PictureFields* fields) {
    auto payload = PayloadBits(codec, nal, size, fields);
    if (!payload)
        return false;
    CBitReader& bits = *payload;
    *id = int(bits.Ue());
    fields->sequenceId = int(bits.Ue());
    if (codec == VideoCodec::kH264)
        return (nal[0] & 31) == 8 && !bits.Overrun() && *id < 256 && fields->sequenceId < 32;
    fields->dependentSliceSegments = bits.Bit();
    fields->outputFlagPresent = bits.Bit();
    fields->extraSliceHeaderBits = int(bits.Bits(3));
    // Type 34, id below 64, sequence id below 16.
    return ((nal[0] >> 1) & 63) == 34 && !bits.Overrun() && *id < 64 && fields->sequenceId < 16;
}

// Reads a slice header up to its order field, taking field widths from the sets it names; reads
// follow syntax order, so each skipped field must keep its exact width.
std::optional<SliceOrder> ParseSliceOrder(VideoCodec codec, const std::uint8_t* nal, std::size_t size,
                                          const ParameterSets& sets) {
    SliceOrder order;
    auto payload = PayloadBits(codec, nal, size, &order);
    if (!payload)
        return std::nullopt;
    CBitReader& bits = *payload;
    if (codec == VideoCodec::kH264) {
        const int type = nal[0] & 31;
        bits.Ue(); // first macroblock
        // Slice types run from 0 to 9.
        if (bits.Ue() > 9)
            return std::nullopt;
        const SetsInForce inForce = FindSets(sets, int(bits.Ue()));
        if (!inForce.sequence)
            return std::nullopt;
        const SequenceFields& s = *inForce.sequence;
        if (s.separateColourPlanes)
            bits.Skip(2);
        // The frame number takes log2MaxFrameNum bits.
        bits.Skip(s.log2MaxFrameNum);
        if (!s.frameMbsOnly && bits.Bit())
            bits.Skip(1); // a field: its order is its frame's
        // Type 5 is IDR, which carries an id before the order field.
        order.resetsOrder = type == 5;
        if (order.resetsOrder)
            bits.Ue();
        // The reference indicator, bits 5 and 6 of the header: nonzero marks a reference picture.
        order.isReference = (nal[0] >> 5) != 0;
        // Only order type 0 carries an lsb; for other types CPictureOrder uses the decode index.
        order.pocInDecodeOrder = s.pocType != 0;
        if (s.pocType == 0)
            order.pocLsb = int(bits.Bits(s.log2MaxPocLsb));
    } else {
        const int type = (nal[0] >> 1) & 63;
        // Only a picture's first segment is read: later segments have other fields in this place.
        if (!bits.Bit())
            return std::nullopt; // not a picture's first segment
        // Types 16 to 23 are random access points, which carry a no-output flag before the set id.
        if (type >= 16 && type <= 23)
            bits.Skip(1);
        const SetsInForce inForce = FindSets(sets, int(bits.Ue()));
        if (!inForce.sequence)
            return std::nullopt;
        // Not null: FindSets sets both or neither.
        const PictureFields& pps = *inForce.picture;
        bits.Skip(pps.extraSliceHeaderBits);
        // Slice types run from 0 to 2.
        if (bits.Ue() > 2)
            return std::nullopt;
        if (pps.outputFlagPresent)
            bits.Skip(1);
        if (inForce.sequence->separateColourPlanes)
            bits.Skip(2);
        // Types 19 and 20 carry no order lsb, which stays 0; 16 to 18 reset order as well.
        const bool idr = type == 19 || type == 20;
        order.resetsOrder = idr || (type >= 16 && type <= 18);
        if (!idr)
            order.pocLsb = int(bits.Bits(inForce.sequence->log2MaxPocLsb));
        // The temporal id is coded plus one in the low three bits of the second header byte.
        const int temporalId = (nal[1] & 7) - 1;
        const bool leading = type >= 6 && type <= 9;
        // Even types up to 14 are sub-layer non-reference pictures; these, leading pictures and
        // any above temporal layer 0 never become the base for the next picture's order.
        const bool subLayerNonReference = type <= 14 && type % 2 == 0;
        order.isReference = temporalId == 0 && !leading && !subLayerNonReference;
    }
    if (bits.Overrun())
        return std::nullopt;
    return order;
}

// Derives the full order count from an lsb by keeping the previous reference picture's msb and
// lsb: a jump of half the lsb range or more counts as a wrap. Example: log2MaxPocLsb 4 gives max
// 16; previous lsb 14, this one 2: 14 - 2 = 12 >= 8, so msb rises by 16 and the count is 18.
std::int64_t CPictureOrder::Next(const SliceOrder& slice, int log2MaxPocLsb, std::int64_t decodeIndex) {
    // Streams without a coded lsb take the decode index as order and stay in epoch 0.
    if (slice.pocInDecodeOrder) {
        m_epoch = 0;
        return decodeIndex;
    }
    // Each reset starts a new epoch, so equal counts from different epochs are told apart by
    // Epoch().
    if (slice.resetsOrder) {
        ++m_epoch;
        m_prevMsb = 0;
        m_prevLsb = 0;
    }
    const std::int64_t max = std::int64_t(1) << log2MaxPocLsb;
    const std::int64_t lsb = slice.pocLsb;
    std::int64_t msb = m_prevMsb;
    if (slice.resetsOrder)
        msb = 0;
    else if (lsb < m_prevLsb && m_prevLsb - lsb >= max / 2)
        msb = m_prevMsb + max;
    else if (lsb > m_prevLsb && lsb - m_prevLsb > max / 2)
        msb = m_prevMsb - max;
    // Only references and resets become the base for the next picture.
    if (slice.isReference || slice.resetsOrder) {
        m_prevMsb = msb;
        m_prevLsb = lsb;
    }
    return msb + lsb;
}
