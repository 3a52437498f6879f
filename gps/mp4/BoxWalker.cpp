// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/BoxWalker.h"

#include "gps/mp4/Bytes.h"

void ForEachBox(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                const std::function<bool(const Mp4Box&)>& visit) {
    // A container or range that claims to run past the file's end is walked only up to the file's
    // end.
    end = std::min(end, bytes.Size());
    std::uint64_t offset = begin;
    // Fewer than 8 bytes left cannot hold a header, so trailing bytes are skipped rather than read
    // as a box.
    for (int n = 0; n < kMaxBoxesPerLevel && offset < end && end - offset >= 8; ++n) {
        // Sized for the 64-bit form: 8 bytes of size and type, then 8 of large size.
        char header[16];
        if (!bytes.ReadAt(offset, header, 8))
            return;
        Mp4Box box;
        box.type = U32Be(header + 4);
        box.offset = offset;
        box.headerSize = 8;
        std::uint64_t size = U32Be(header);
        if (size == 1) { // a 64-bit size follows the type
            if (end - offset < 16 || !bytes.ReadAt(offset + 8, header + 8, 8))
                return;
            box.headerSize = 16;
            size = U64Be(header + 8);
        } else if (size == 0) { // the box runs to the end of its container
            size = end - offset;
        }
        if (size < box.headerSize)
            return;
        // Example: 100 bytes left and a declared size of 150 gives a 100-byte box that is visited
        // and ends the walk; a size of exactly 100 also ends it.
        const bool last = size >= end - offset;
        box.size = last ? end - offset : size;
        if (box.size < box.headerSize)
            return;
        if (!visit(box) || last)
            return;
        // The box size is at least its 8-byte header here, so offset always grows.
        offset += box.size;
    }
}

std::optional<Mp4Box> FindBox(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                              std::uint32_t type) {
    std::optional<Mp4Box> found;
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
    // A payload over the limit gives the same empty string as an empty payload.
    if (box.PayloadSize() > maxBytes)
        return {};
    return bytes.ReadString(box.PayloadOffset(), std::size_t(box.PayloadSize()));
}
