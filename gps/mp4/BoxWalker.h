// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/mp4/ByteSource.h"

#include <cstdint>
#include <functional>
#include <optional>

// One box of an ISO base media file (MP4, MOV): where it lies and what it is.
struct Mp4Box {
    std::uint32_t type = 0;
    std::uint64_t offset = 0;     // of its header
    std::uint64_t headerSize = 0; // 8, or 16 with a 64-bit size
    std::uint64_t size = 0;       // header included, never past its parent's end
    std::uint64_t PayloadOffset() const { return offset + headerSize; }
    std::uint64_t PayloadSize() const { return size - headerSize; }
    std::uint64_t End() const { return offset + size; }
};

// More children than any real container holds: a file that claims more is not walked on.
inline constexpr int kMaxBoxesPerLevel = 4096;

// Calls visit for each box lying in [begin, end), in file order, until visit returns
// false. A box whose size runs past end (a clip the camera cut short, or a lie) is
// taken to end at end and is the last one; a size too small for its own header ends
// the walk. Each box begins after the one before, so a walk never loops, and it stops
// after kMaxBoxesPerLevel boxes.
void ForEachBox(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                const std::function<bool(const Mp4Box&)>& visit);

// The first box of the type in [begin, end).
std::optional<Mp4Box> FindBox(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                              std::uint32_t type);

// The first child of the type inside parent.
std::optional<Mp4Box> FindChild(const CByteSource& bytes, const Mp4Box& parent, std::uint32_t type);

// Reads the payload of a box whole, when it is at most maxBytes; empty otherwise.
std::string ReadPayload(const CByteSource& bytes, const Mp4Box& box, std::size_t maxBytes);
