// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mp4/BoxWalker.h"

#include "mp4/Bytes.h"

#include <algorithm>

std::optional<Mp4Box> ReadBoxAt(const CByteSource& bytes, std::uint64_t pos, std::uint64_t end) {
    end = std::min(end, bytes.Size());
    // The check on pos comes first so that end - pos cannot wrap; 8 bytes are the least a header
    // takes, a 32-bit size and then the type.
    if (pos >= end || end - pos < 8)
        return std::nullopt;
    char header[16];
    if (!bytes.ReadAt(pos, header, 8))
        return std::nullopt;
    Mp4Box box;
    box.type = U32Be(header + 4);
    box.offset = pos;
    std::uint64_t size = U32Be(header);
    // With a 64-bit size the header is 16 bytes, so the parent must hold 16 from pos before the
    // second 8 are read into header + 8.
    if (size == 1) { // a 64-bit size follows the type
        if (end - pos < 16 || !bytes.ReadAt(pos + 8, header + 8, 8))
            return std::nullopt;
        box.headerSize = 16;
        size = U64Be(header + 8);
    } else if (size == 0) { // the box runs to the end of its container
        size = end - pos;
    }
    // This rejects a 32-bit size of 2 to 7, or a 64-bit size below 16, since no payload could
    // start inside such a box.
    if (size < box.headerSize)
        return std::nullopt;
    // For example, a parent ending at 1000 with a box at 900 that claims 500 bytes gives a box of
    // size 100 with runsPast set.
    if (size > end - pos) {
        box.runsPast = true;
        size = end - pos;
    }
    box.size = size;
    if (box.size < box.headerSize)
        return std::nullopt;
    return box;
}

BoxWalkEnd ForEachBox(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                      const std::function<bool(const Mp4Box&)>& visit) {
    end = std::min(end, bytes.Size());
    std::uint64_t offset = begin;
    // Each box is at least 8 bytes, so offset rises on every pass and the count alone bounds the
    // walk.
    for (int n = 0; n < kMaxBoxesPerLevel; ++n) {
        if (offset >= end)
            return BoxWalkEnd::kEnd;
        const std::optional<Mp4Box> box = ReadBoxAt(bytes, offset, end);
        if (!box)
            return BoxWalkEnd::kNoBox;
        if (!visit(*box))
            return BoxWalkEnd::kStopped;
        // A box that reaches end, including one clipped there, is the last of the level, so no
        // header is looked for past it.
        if (box->End() >= end)
            return BoxWalkEnd::kEnd;
        offset = box->End();
    }
    // A level of exactly kMaxBoxesPerLevel boxes that fills its parent still counts as ending
    // normally.
    return offset >= end ? BoxWalkEnd::kEnd : BoxWalkEnd::kTooManyBoxes;
}

std::optional<Mp4Box> FindBox(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                              std::uint32_t type) {
    std::optional<Mp4Box> found;
    // Returning false once a match is held stops the walk at the first box of the type, not the
    // last.
    ForEachBox(bytes, begin, end, [&](const Mp4Box& box) {
        if (box.type == type)
            found = box;
        return !found;
    });
    return found;
}

std::optional<Mp4Box> FindChild(const CByteSource& bytes, const Mp4Box& parent, std::uint32_t type) {
    return FindBox(bytes, parent.PayloadOffset(), parent.End(), type);
}

std::string ReadPayload(const CByteSource& bytes, const Mp4Box& box, std::size_t maxBytes) {
    // PayloadSize is 64-bit and is compared before its narrowing cast, so maxBytes also bounds the
    // string's allocation.
    if (box.PayloadSize() > maxBytes)
        return {};
    return bytes.ReadString(box.PayloadOffset(), std::size_t(box.PayloadSize()));
}

std::vector<Mp4Box> WholeChildren(const CByteSource& bytes, const Mp4Box& parent, std::uint64_t skip) {
    std::vector<Mp4Box> children;
    // This keeps the walk's start inside the parent; a skip equal to the payload size gives an
    // empty list.
    if (skip > parent.PayloadSize())
        return children;
    ForEachBox(bytes, parent.PayloadOffset() + skip, parent.End(), [&](const Mp4Box& box) {
        // Stopping here leaves out the box that does not fit and every box after it.
        if (box.runsPast)
            return false;
        children.push_back(box);
        return true;
    });
    return children;
}

std::optional<Mp4Box> FindWholeChild(const CByteSource& bytes, const Mp4Box& parent, std::uint32_t type,
                                     std::uint64_t skip) {
    for (const Mp4Box& child : WholeChildren(bytes, parent, skip))
        if (child.type == type)
            return child;
    return std::nullopt;
}

std::optional<Mp4Box> FindWholePath(const CByteSource& bytes, const Mp4Box& parent,
                                    std::initializer_list<std::uint32_t> path) {
    // An empty path returns parent itself; each step searches only the whole children of the box
    // found before.
    std::optional<Mp4Box> at = parent;
    for (std::uint32_t type : path) {
        at = FindWholeChild(bytes, *at, type);
        if (!at)
            return std::nullopt;
    }
    return at;
}
