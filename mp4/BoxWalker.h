// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/ByteSource.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// One box of an ISO base media file (MP4, MOV): where it lies and what it is.
struct Mp4Box {
    std::uint32_t type = 0;
    std::uint64_t offset = 0;     // of its header
    std::uint64_t headerSize = 8; // 8, or 16 with a 64-bit size
    std::uint64_t size = 0;       // header included, never past its parent's end
    bool runsPast = false;        // its size claimed more than its parent holds
    std::uint64_t PayloadOffset() const { return offset + headerSize; }
    std::uint64_t PayloadSize() const { return size - headerSize; }
    std::uint64_t End() const { return offset + size; }
};

// More children than any real container holds: a file that claims more is not walked on.
inline constexpr int kMaxBoxesPerLevel = 4096;

// The box whose header lies at pos, inside a parent that ends at end (or the source's
// end, if that comes first); nullopt when no header fits or its size is too small for
// the header itself. A size of 0 ("to the end") is given as the rest of the parent; a
// size that runs past it is cut to it, with runsPast set.
std::optional<Mp4Box> ReadBoxAt(const CByteSource& bytes, std::uint64_t pos, std::uint64_t end);

// How a walk over the boxes of one level ended.
enum class BoxWalkEnd {
    kEnd,          // at the end of the level, or with a box that ran past it
    kStopped,      // the visitor asked to stop
    kNoBox,        // what followed was no box header
    kTooManyBoxes, // kMaxBoxesPerLevel boxes were visited
};

// Calls visit for each box lying in [begin, end), in file order, until visit returns
// false. A box whose size runs past end (a clip the camera cut short, or a lie) is
// taken to end at end and is the last one; a size too small for its own header ends
// the walk. Each box begins after the one before, so a walk never loops, and it stops
// after kMaxBoxesPerLevel boxes.
BoxWalkEnd ForEachBox(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                      const std::function<bool(const Mp4Box&)>& visit);

// The first box of the type in [begin, end).
std::optional<Mp4Box> FindBox(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                              std::uint32_t type);

// The first child of the type inside parent.
std::optional<Mp4Box> FindChild(const CByteSource& bytes, const Mp4Box& parent, std::uint32_t type);

// Reads the payload of a box whole, when it is at most maxBytes; empty otherwise.
std::string ReadPayload(const CByteSource& bytes, const Mp4Box& box, std::size_t maxBytes);

// For writing a movie's index anew from another's, where a box that does not fit its
// parent is a damaged index rather than a clip cut short: the children of parent (after
// skip bytes of fields that stand before them) up to the first that does not fit.
std::vector<Mp4Box> WholeChildren(const CByteSource& bytes, const Mp4Box& parent, std::uint64_t skip = 0);
// The first of WholeChildren of the type.
std::optional<Mp4Box> FindWholeChild(const CByteSource& bytes, const Mp4Box& parent, std::uint32_t type,
                                     std::uint64_t skip = 0);
// Follows a path of types down from parent through WholeChildren.
std::optional<Mp4Box> FindWholePath(const CByteSource& bytes, const Mp4Box& parent,
                                    std::initializer_list<std::uint32_t> path);
