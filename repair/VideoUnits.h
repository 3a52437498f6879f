// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/ByteSource.h"
#include "repair/NalSyntax.h"

#include <cstdint>
#include <optional>

// Tells a video sample (one picture's length-prefixed NAL units) apart from whatever bytes
// lie around it, by the types and lengths of its units and the header of its first slice.

struct VideoUnit {
    std::uint64_t size = 0;
    bool key = false;
    std::optional<SliceOrder> order;
};

enum class UnitCheck {
    kNone,      // no picture starts here
    kComplete,  // a whole picture starts here
    kTruncated, // a picture starts here but the data ends inside it
    kMismatch,  // a picture of other settings (an in-band sequence set unlike the reference's)
};

class CVideoUnits {
public:
    // sets: those of the reference's sample description; nalLengthSize 1, 2 or 4.
    CVideoUnits(VideoCodec codec, int nalLengthSize, ParameterSets sets, std::uint64_t maxNalSize);

    // Looks for a picture at pos, reading no further than end. A whole one, once accepted
    // with Accept, makes its in-band parameter sets the ones in force.
    UnitCheck Check(const CByteSource& source, std::uint64_t pos, std::uint64_t end, VideoUnit* unit);
    void Accept();
    // A quick test of the first unit's length and header, before the whole Check.
    bool MayStart(const CByteSource& source, std::uint64_t pos, std::uint64_t end) const;
    // The same test on bytes in memory: available of them from where the picture would start.
    bool MayStartIn(const std::uint8_t* bytes, std::size_t available) const;

    VideoCodec Codec() const { return m_codec; }
    const ParameterSets& Sets() const { return m_sets; }
    // The log2 of the picture order's wrap of the sequence last seen.
    int Log2MaxPocLsb() const { return m_log2MaxPocLsb; }

private:
    struct Header {
        std::uint64_t length = 0; // of the unit, without its length field
        int type = -1;
        bool vcl = false;
        bool startsPicture = false; // parameter set, delimiter, prefix SEI, or first slice
        bool continues = false;     // a later slice of a picture, a suffix SEI, filler, end marks
    };
    bool ReadHeader(const CByteSource& source, std::uint64_t pos, std::uint64_t end, Header* header,
                    std::uint8_t* head, std::size_t* headSize) const;
    bool Classify(const std::uint8_t* head, std::size_t size, Header* header) const;
    // A unit's length from its length field; 0 when no unit can be that long or short.
    std::uint64_t UnitLength(const std::uint8_t* field) const;

    VideoCodec m_codec;
    int m_lengthSize;
    ParameterSets m_sets;
    ParameterSets m_pending;
    bool m_hasPending = false;
    int m_log2MaxPocLsb = 4;
    int m_pendingLog2 = 4;
    std::uint64_t m_maxNal;
    std::optional<SequenceFields> m_referenceFrame;
};
