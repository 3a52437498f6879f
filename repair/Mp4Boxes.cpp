// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/Mp4Boxes.h"

namespace {

// Parses a box header at pos. A 32-bit size of 1 means a 64-bit size follows in bytes 8 to 15,
// giving a 16-byte header. A size of 0 means the box runs to end. A size past end is clipped and
// flagged: at pos 100 with end 1000, a stated 2000 gives size 900 with runsPast set.
std::optional<BoxSpan> FromHeader(const std::uint8_t* head, std::size_t available, std::uint64_t pos,
                                  std::uint64_t end) {
    if (available < 8)
        return std::nullopt;
    BoxSpan box;
    box.offset = pos;
    box.type = Be32(head + 4);
    std::uint64_t size = Be32(head);
    if (size == 1) {
        if (available < 16)
            return std::nullopt;
        size = Be64(head + 8);
        box.header = 16;
    } else if (size == 0) {
        size = end - pos;
    }
    if (size < box.header)
        return std::nullopt;
    // The clip keeps End() within end, so callers can step to the next box without overrunning.
    if (size > end - pos) {
        box.runsPast = true;
        size = end - pos;
    }
    box.size = size;
    return box;
}

} // namespace

std::optional<BoxSpan> ReadBoxAt(const IByteSource& source, std::uint64_t pos, std::uint64_t end) {
    if (pos >= end || end - pos < 8)
        return std::nullopt;
    std::uint8_t head[16] = {};
    // A short read leaves got below 16, so a 64-bit header near a read failure is refused rather
    // than parsed from zeroed bytes.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(16, end - pos));
    const std::size_t got = source.Read(pos, head, want);
    return FromHeader(head, got, pos, end);
}

std::optional<BoxSpan> ReadBoxIn(const std::uint8_t* bytes, std::size_t size, std::size_t pos) {
    if (pos >= size || size - pos < 8)
        return std::nullopt;
    return FromHeader(bytes + pos, size - pos, pos, size);
}

std::vector<BoxSpan> ChildBoxes(const std::uint8_t* bytes, std::size_t size, const BoxSpan& parent,
                                std::uint64_t skip) {
    std::vector<BoxSpan> children;
    const std::uint64_t end = std::min<std::uint64_t>(parent.End(), size);
    std::uint64_t pos = parent.PayloadOffset() + skip;
    // Passing end as the buffer size clamps each child to its parent. The walk stops at the first
    // unreadable or clipped child, so later siblings are dropped.
    while (pos < end && end - pos >= 8) {
        auto box = ReadBoxIn(bytes, static_cast<std::size_t>(end), static_cast<std::size_t>(pos));
        if (!box || box->runsPast)
            break;
        children.push_back(*box);
        pos = box->End();
    }
    return children;
}

std::optional<BoxSpan> FindChild(const std::uint8_t* bytes, std::size_t size, const BoxSpan& parent,
                                 std::uint32_t type, std::uint64_t skip) {
    for (const BoxSpan& child : ChildBoxes(bytes, size, parent, skip))
        if (child.type == type)
            return child;
    return std::nullopt;
}

// Descends one type per level, taking the first matching child at each level; an empty path
// returns parent itself.
std::optional<BoxSpan> FindPath(const std::uint8_t* bytes, std::size_t size, const BoxSpan& parent,
                                std::initializer_list<std::uint32_t> path) {
    std::optional<BoxSpan> at = parent;
    for (std::uint32_t type : path) {
        at = FindChild(bytes, size, *at, type);
        if (!at)
            return std::nullopt;
    }
    return at;
}
