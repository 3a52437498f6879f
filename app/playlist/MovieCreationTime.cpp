// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/MovieCreationTime.h"

#include <array>
#include <cstring>
#include <fstream>

namespace {

std::uint64_t BigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

struct BoxHeader {
    std::array<char, 4> type{};
    std::uint64_t bodyStart = 0;
    std::uint64_t end = 0;
};

// The box header at offset, within limit; none when it does not fit.
std::optional<BoxHeader> ReadBox(std::ifstream& in, std::uint64_t offset, std::uint64_t limit) {
    unsigned char head[16];
    if (offset + 8 > limit) {
        return std::nullopt;
    }
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(head), 8)) {
        return std::nullopt;
    }
    BoxHeader box;
    std::memcpy(box.type.data(), head + 4, 4);
    std::uint64_t size = BigEndian(head, 4);
    box.bodyStart = offset + 8;
    if (size == 1) {
        if (!in.read(reinterpret_cast<char*>(head + 8), 8)) {
            return std::nullopt;
        }
        size = BigEndian(head + 8, 8);
        box.bodyStart = offset + 16;
    } else if (size == 0) {
        size = limit - offset; // the box runs to the end of its parent
    }
    if (size < box.bodyStart - offset || size > limit - offset) {
        return std::nullopt;
    }
    box.end = offset + size;
    return box;
}

// The first box of the given type between start and end.
std::optional<BoxHeader> FindBox(std::ifstream& in, std::uint64_t start, std::uint64_t end,
                                 const char* type) {
    // A sane movie has a handful of boxes per level; a damaged one cannot keep us here.
    for (int i = 0; i < 4096 && start < end; ++i) {
        const std::optional<BoxHeader> box = ReadBox(in, start, end);
        if (!box) {
            return std::nullopt;
        }
        if (std::memcmp(box->type.data(), type, 4) == 0) {
            return box;
        }
        start = box->end;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> ReadMovieCreationTime(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length <= 0) {
        return std::nullopt;
    }
    const auto moov = FindBox(in, 0, static_cast<std::uint64_t>(length), "moov");
    if (!moov) {
        return std::nullopt;
    }
    const auto mvhd = FindBox(in, moov->bodyStart, moov->end, "mvhd");
    if (!mvhd || mvhd->end - mvhd->bodyStart < 12) {
        return std::nullopt;
    }
    unsigned char body[12];
    in.clear();
    in.seekg(static_cast<std::streamoff>(mvhd->bodyStart));
    if (!in.read(reinterpret_cast<char*>(body), sizeof body)) {
        return std::nullopt;
    }
    // Version 1 holds 64-bit times after the version and flags, version 0 32-bit ones.
    const std::uint64_t created = body[0] == 1 ? BigEndian(body + 4, 8) : BigEndian(body + 4, 4);
    if (created == 0 || created > static_cast<std::uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(created);
}
