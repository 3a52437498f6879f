// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/VideoUnits.h"

#include <algorithm>
#include <vector>

namespace {
// Enough of a slice for the fields its header begins with.
constexpr std::size_t kSliceHead = 48;
// Parameter sets are read whole up to this size; larger ones are not believed.
constexpr std::size_t kMaxParameterSet = 4096;
} // namespace

// Takes the sets by value and moves them in. The reference frame is the first entry of the given
// sequence sets, and every in-band sequence set is compared with it. With no sequence sets there
// is no reference frame, so nothing is a mismatch, and the picture order's wrap keeps its default.
CVideoUnits::CVideoUnits(VideoCodec codec, int nalLengthSize, ParameterSets sets, std::uint64_t maxNalSize)
    : m_codec(codec), m_lengthSize(nalLengthSize), m_sets(std::move(sets)), m_maxNal(maxNalSize) {
    if (!m_sets.sequences.empty()) {
        m_referenceFrame = m_sets.sequences.begin()->second;
        m_log2MaxPocLsb = m_referenceFrame->log2MaxPocLsb;
    }
}

// Judges one NAL unit from its first header bytes and the length already in h, and fills in type,
// vcl, startsPicture and continues; false means the bytes cannot be such a unit. A set forbidden
// bit (0x80 of the first byte) rejects the unit in both codecs.
bool CVideoUnits::Classify(const std::uint8_t* head, std::size_t size, Header* h) const {
    if (m_codec == VideoCodec::kH264) {
        if (size < 2 || (head[0] & 0x80))
            return false;
        // H.264's one-byte header holds nal_ref_idc in its top bits and the type in the low five.
        // IDR slices (5) and parameter sets (7, 8) must have a nonzero ref, while SEI, delimiters,
        // end marks and filler (6, 9–12) must have a ref of 0.
        const int ref = head[0] >> 5, type = head[0] & 31;
        h->type = type;
        switch (type) {
        case 1:
        case 5:
            if (type == 5 && ref == 0)
                return false;
            h->vcl = true;
            // first_mb_in_slice is Exp-Golomb coded, where 0 is the single bit 1, so a set top bit
            // in the byte after the header marks a picture's first slice.
            h->startsPicture = (head[1] & 0x80) != 0; // first_mb_in_slice is 0
            h->continues = !h->startsPicture;
            return h->length >= 2;
        case 6:
        case 9:
            h->startsPicture = true;
            return ref == 0;
        case 7:
        case 8:
            h->startsPicture = true;
            // Check reads parameter sets whole, so longer ones are turned down here.
            return ref != 0 && h->length <= kMaxParameterSet;
        case 10:
        case 11:
        case 12:
            h->continues = true;
            return ref == 0;
        default:
            return false;
        }
    }
    if (size < 3 || (head[0] & 0x80))
        return false;
    // H.265's two-byte header has six type bits, a six-bit layer id split over both bytes, then
    // three bits of temporal id plus one. Only the base layer passes, and a temporal field of 0
    // does not.
    const int type = (head[0] >> 1) & 63;
    const int layer = ((head[0] & 1) << 5) | (head[1] >> 3);
    if (layer != 0 || (head[1] & 7) == 0)
        return false;
    h->type = type;
    // Types 0–9 and the random-access types 16–21 are slices.
    if (type <= 9 || (type >= 16 && type <= 21)) {
        h->vcl = true;
        h->startsPicture = (head[2] & 0x80) != 0; // first_slice_segment_in_pic_flag
        h->continues = !h->startsPicture;
        return h->length >= 3;
    }
    switch (type) {
    case 32:
    case 33:
    case 34:
        h->startsPicture = true;
        return h->length <= kMaxParameterSet;
    case 35:
    // The delimiter and prefix SEI open a picture; end marks, filler and suffix SEI (36–38, 40)
    // may only follow one.
    case 39:
        h->startsPicture = true;
        return true;
    case 36:
    case 37:
    case 38:
    case 40:
        h->continues = true;
        return true;
    default:
        return false;
    }
}

// Reads the big-endian length field at pos, then up to kSliceHead bytes of the unit into head. It
// fails when fewer than the field plus three bytes lie before end, when the length is refused, or
// when the source reads short.
bool CVideoUnits::ReadHeader(const CByteSource& source, std::uint64_t pos, std::uint64_t end, Header* h,
                             std::uint8_t* head, std::size_t* headSize) const {
    const std::uint64_t lengthSize = std::uint64_t(m_lengthSize);
    if (end < pos || end - pos < lengthSize + 3)
        return false;
    std::uint8_t field[4] = {};
    if (source.ReadUpTo(pos, field, lengthSize) != lengthSize)
        return false;
    const std::uint64_t length = UnitLength(field);
    if (length == 0)
        return false;
    *h = Header{};
    h->length = length;
    // For example, a 20-byte unit with 100 bytes left gets a head of 20 bytes, and a 5000-byte
    // unit gets 48.
    const std::uint64_t available = end - pos - lengthSize;
    *headSize =
        static_cast<std::size_t>(std::min<std::uint64_t>({length, available, std::uint64_t(kSliceHead)}));
    if (source.ReadUpTo(pos + lengthSize, head, *headSize) != *headSize)
        return false;
    return Classify(head, *headSize, h);
}

// For example, a 4-byte field 00 00 01 2C gives 300, which is kept only when m_maxNal is at least
// 300.
std::uint64_t CVideoUnits::UnitLength(const std::uint8_t* field) const {
    std::uint64_t length = 0;
    for (int i = 0; i < m_lengthSize; ++i)
        length = length << 8 | field[i];
    return length < 2 || length > m_maxNal ? 0 : length;
}

bool CVideoUnits::MayStartIn(const std::uint8_t* bytes, std::size_t available) const {
    const std::size_t lengthSize = std::size_t(m_lengthSize);
    if (available < lengthSize + 3)
        return false;
    const std::uint64_t length = UnitLength(bytes);
    if (length == 0)
        return false;
    Header h;
    h.length = length;
    const std::size_t headSize = static_cast<std::size_t>(
        std::min<std::uint64_t>({length, available - lengthSize, std::uint64_t(kSliceHead)}));
    return Classify(bytes + lengthSize, headSize, &h) && h.startsPicture;
}

// Parses no parameter sets and changes no state, so it can pass bytes that Check later turns down.
bool CVideoUnits::MayStart(const CByteSource& source, std::uint64_t pos, std::uint64_t end) const {
    Header h;
    std::uint8_t head[kSliceHead];
    std::size_t headSize = 0;
    return ReadHeader(source, pos, end, &h, head, &headSize) && h.startsPicture;
}

UnitCheck CVideoUnits::Check(const CByteSource& source, std::uint64_t pos, std::uint64_t end,
                             VideoUnit* unit) {
    *unit = VideoUnit{};
    // Pending sets left by a Check that was never accepted are dropped here.
    m_hasPending = false;
    // sets points at m_sets until the first in-band set and then at the copy that set goes into.
    // This picture's slice is read under its own sets, while m_sets changes only on Accept.
    ParameterSets* sets = &m_sets;
    int log2 = m_log2MaxPocLsb;
    std::uint64_t p = pos;
    bool seenPicture = false;
    std::vector<std::uint8_t> set;
    for (;;) {
        Header h;
        std::uint8_t head[kSliceHead];
        std::size_t headSize = 0;
        // Before any slice, the result depends on where the walk stops. Nothing readable at pos
        // gives kNone. Running short of room after some units gives kTruncated. An unreadable unit
        // with room left gives kNone.
        if (p == end || !ReadHeader(source, p, end, &h, head, &headSize)) {
            if (!seenPicture)
                return p == pos
                           ? UnitCheck::kNone
                           : (p == end || end - p < std::uint64_t(m_lengthSize) + 3 ? UnitCheck::kTruncated
                                                                                    : UnitCheck::kNone);
            break;
        }
        // After the first slice, a unit that opens a picture, or cannot continue one, belongs to
        // the next sample.
        if (seenPicture && (h.startsPicture || !h.continues))
            break;
        if (!seenPicture && h.continues)
            return p == pos ? UnitCheck::kNone : UnitCheck::kNone;
        const std::uint64_t next = p + std::uint64_t(m_lengthSize) + h.length;
        // A unit running past end makes the picture truncated, even when it comes ahead of the
        // first slice.
        if (next > end)
            return UnitCheck::kTruncated;
        const bool sequenceSet = h.type == (m_codec == VideoCodec::kH264 ? 7 : 33);
        const bool pictureSet = h.type == (m_codec == VideoCodec::kH264 ? 8 : 34);
        // Only parameter sets ahead of the first slice are parsed.
        if (!seenPicture && (sequenceSet || pictureSet)) {
            set.resize(static_cast<std::size_t>(h.length));
            if (source.ReadUpTo(p + std::uint64_t(m_lengthSize), set.data(), set.size()) != set.size())
                return UnitCheck::kNone;
            if (!m_hasPending) {
                m_pending = m_sets;
                m_hasPending = true;
                sets = &m_pending;
            }
            int id = 0;
            if (sequenceSet) {
                SequenceFields fields;
                if (!ParseSequenceSet(m_codec, set.data(), set.size(), &id, &fields))
                    return UnitCheck::kNone;
                if (m_referenceFrame && !fields.SameFrameAs(*m_referenceFrame))
                    return UnitCheck::kMismatch;
                m_pending.sequences[id] = fields;
                // The wrap comes from the newest sequence set seen ahead of the slice.
                log2 = fields.log2MaxPocLsb;
            } else {
                PictureFields fields;
                if (!ParsePictureSet(m_codec, set.data(), set.size(), &id, &fields))
                    return UnitCheck::kNone;
                m_pending.pictures[id] = fields;
            }
        }
        if (h.vcl && !seenPicture) {
            unit->order = ParseSliceOrder(m_codec, head, headSize, *sets);
            if (!unit->order)
                return UnitCheck::kNone; // a slice of no known picture set: not ours
            seenPicture = true;
            // H.264 IDR slices and H.265 random-access slices make a key picture.
            unit->key = m_codec == VideoCodec::kH264 ? h.type == 5 : (h.type >= 16 && h.type <= 21);
        }
        p = next;
    }
    // For example, with 4-byte fields, units of 10 and 500 bytes followed by a delimiter give a
    // size of 518.
    unit->size = p - pos;
    // Set only on the complete path, and Accept puts it in force.
    m_pendingLog2 = log2;
    return UnitCheck::kComplete;
}

void CVideoUnits::Accept() {
    if (m_hasPending) {
        m_sets = std::move(m_pending);
        m_hasPending = false;
    }
    m_log2MaxPocLsb = m_pendingLog2;
}
