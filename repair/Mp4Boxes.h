// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "repair/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Boxes of an ISO/QuickTime movie: their type, where their payload starts and how long they
// are, read within the bounds of their parent and never past them.
struct BoxSpan {
    std::uint32_t type = 0;
    std::uint64_t offset = 0; // of the box's first byte
    std::uint64_t header = 8; // 8, or 16 with a 64-bit size
    std::uint64_t size = 0;   // whole box; a size of 0 ("to the end") is given as the rest
    bool runsPast = false;    // the size claims more than the bounds hold
    std::uint64_t PayloadOffset() const { return offset + header; }
    std::uint64_t PayloadSize() const { return size - header; }
    std::uint64_t End() const { return offset + size; }
};

// The box at pos within [pos, end); nullopt when no box header fits or its size is impossible.
// A box whose size runs past end is given with runsPast set and its size cut to end.
std::optional<BoxSpan> ReadBoxAt(const IByteSource& source, std::uint64_t pos, std::uint64_t end);

// The same over bytes in memory (the movie's index, once read).
std::optional<BoxSpan> ReadBoxIn(const std::uint8_t* bytes, std::size_t size, std::size_t pos);

// The children of a container box held in memory; stops at the first that does not fit.
std::vector<BoxSpan> ChildBoxes(const std::uint8_t* bytes, std::size_t size, const BoxSpan& parent,
                                std::uint64_t skip = 0);
// The first child of the given type, if any.
std::optional<BoxSpan> FindChild(const std::uint8_t* bytes, std::size_t size, const BoxSpan& parent,
                                 std::uint32_t type, std::uint64_t skip = 0);
// Follows a path of child types from parent.
std::optional<BoxSpan> FindPath(const std::uint8_t* bytes, std::size_t size, const BoxSpan& parent,
                                std::initializer_list<std::uint32_t> path);
