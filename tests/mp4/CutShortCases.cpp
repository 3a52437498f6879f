// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mp4/CutShortCases.h"

#include <cstdint>

namespace {

// Writes the size as four bytes, most significant first, as box headers hold it; 5000000 is
// 0x004C4B40 and comes out as the bytes 00 4C 4B 40.
std::string Size32(std::uint32_t size) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((size >> shift) & 0xFF);
    return bytes;
}
// The header's size need not match the body that follows, which is how the table builds boxes cut
// short or invalid. Box("mdat", 5000000, 1000) claims 5000000 bytes but is only 1008 long.
std::string Box(const char* type, std::uint32_t size, std::size_t bodyBytes) {
    return Size32(size) + std::string(type, 4) + std::string(bodyBytes, '\0');
}
// A box whose header says exactly how long it is.
std::string Whole(const char* type, std::size_t bodyBytes) {
    // The size counts the 8-byte header, so Whole("ftyp", 12) is 20 bytes long and its header says
    // 20.
    return Box(type, static_cast<std::uint32_t>(8 + bodyBytes), bodyBytes);
}
// A size field of 1 means a 64-bit size follows the type, split here into its high and low 32-bit
// halves. 1 << 40 becomes 00000100 then 00000000, and the header grows to 16 bytes, so a claim of
// 8 is shorter than the header itself.
std::string LargeMdat(std::uint64_t claimed, std::size_t bodyBytes) {
    return Box("mdat", 1, 0) + Size32(std::uint32_t(claimed >> 32)) + Size32(std::uint32_t(claimed)) +
           std::string(bodyBytes, '\0');
}
// A count of zero or below gives an empty string.
std::string Repeat(const std::string& bytes, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += bytes;
    return out;
}

// Reads a big-endian 32-bit size at the given offset; the caller must make sure four bytes exist
// there.
std::uint32_t SizeAt(const std::string& bytes, std::size_t at) {
    std::uint32_t size = 0;
    for (std::size_t i = 0; i < 4; ++i)
        size = size << 8 | static_cast<unsigned char>(bytes[at + i]);
    return size;
}

} // namespace

// The table is built once, on the first call, and every caller gets the same object by reference.
const std::vector<CutShortCase>& CutShortCases() {
    using enum MovieShape;
    // Each row pairs a name, the file's bytes and the shape expected for them. A size of 0 is the
    // box convention for a box running to the end of the file. The rows around the "index at the
    // end" case differ from each other by one box so that cut-short, whole and refused files sit
    // side by side.
    static const std::vector<CutShortCase> cases = {
        {"data claiming the whole clip, cut", Whole("ftyp", 12) + Box("mdat", 5000000, 1000), kCutShort},
        {"data running to the end of the file", Whole("ftyp", 12) + Box("mdat", 0, 1000), kCutShort},
        {"64-bit data size beyond the end", Whole("ftyp", 12) + LargeMdat(1ull << 40, 1000), kCutShort},
        {"free space, then data, no index", Whole("ftyp", 12) + Whole("free", 8) + Whole("mdat", 64),
         kCutShort},
        {"padding first (free), then data", Whole("free", 12) + Box("mdat", 5000000, 1000), kCutShort},
        {"padding first (skip), then data", Whole("skip", 12) + Box("mdat", 5000000, 1000), kCutShort},
        {"padding first (wide), then data", Whole("wide", 0) + Box("mdat", 5000000, 1000), kCutShort},
        {"data first, cut", Box("mdat", 5000000, 1000), kCutShort},
        {"data first, then a file type", Whole("mdat", 64) + Whole("ftyp", 12), kCutShort},
        {"zeros after the data, as a card's file made ahead",
         Whole("ftyp", 12) + Whole("mdat", 64) + std::string(4096, '\0'), kCutShort},
        {"an index cut inside itself", Whole("ftyp", 12) + Whole("mdat", 64) + Box("moov", 5000, 100),
         kCutShort},
        {"index at the end", Whole("ftyp", 12) + Whole("mdat", 64) + Whole("moov", 32), kWhole},
        {"index first", Whole("ftyp", 12) + Whole("moov", 32) + Whole("mdat", 64), kWhole},
        {"data first, index at the end", Whole("mdat", 64) + Whole("moov", 32), kWhole},
        {"no data at all", Whole("ftyp", 12) + Whole("free", 8), kNotAMovie},
        {"data that holds nothing", Whole("ftyp", 12) + Whole("mdat", 0), kNotAMovie},
        {"not a QuickTime file", Whole("RIFF", 12) + Whole("mdat", 64), kNotAMovie},
        {"an index first, where no camera puts it", Whole("moov", 32) + Whole("mdat", 64), kNotAMovie},
        {"a box shorter than its header", Whole("ftyp", 12) + Box("mdat", 3, 64), kNotAMovie},
        {"64-bit size shorter than its header", Whole("ftyp", 12) + LargeMdat(8, 64), kNotAMovie},
        // An index may lie past as many boxes as that: the file is not taken for one cut short.
        {"more top-level boxes than any camera writes",
         Whole("ftyp", 12) + Whole("mdat", 64) + Repeat(Whole("free", 0), 4100), kNotAMovie},
        {"empty", "", kEmpty},
        {"text", "not a movie at all\n", kNotAMovie},
    };
    return cases;
}

std::string WithFirstBox(const std::string& movie, const std::string& type) {
    // The length check comes first so that compare never reads a header that is not there.
    if (movie.size() < 8 || movie.compare(4, 4, "ftyp") != 0)
        return {};
    const std::uint32_t ftypSize = SizeAt(movie, 0);
    // A size under 8 or past the end gives an empty result, which also keeps substr below from
    // being called with an offset past the string.
    if (ftypSize < 8 || ftypSize > movie.size())
        return {};
    // The top-level boxes that follow the file type box, used by the "wide" and "mdat" branches.
    const std::string rest = movie.substr(ftypSize);
    if (type == "ftyp")
        return movie;
    // Only the four type bytes change, so the old file type box stays the same length as padding
    // and no later offset moves.
    if (type == "free" || type == "skip")
        return movie.substr(0, 4) + type + movie.substr(8);
    // Here the file type box is dropped and an 8-byte "wide" box is put in its place. A 20-byte
    // file type box leaves the file 12 bytes shorter.
    if (type == "wide")
        return Whole("wide", 0) + rest;
    if (type == "mdat") {
        // Whatever padding stood between the file type and the data goes too.
        for (std::size_t at = 0; at + 8 <= rest.size();) {
            const std::uint32_t size = SizeAt(rest, at);
            if (rest.compare(at + 4, 4, "mdat") == 0)
                return rest.substr(at);
            // A size of 0 would leave the offset where it is and loop forever, and a size of 1 has
            // no 32-bit length to step by, so the walk stops.
            if (size < 8)
                break;
            at += size;
        }
    }
    // An unknown type, or no "mdat" reached, gives an empty string.
    return {};
}
