// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/MovieIndex.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

std::uint64_t ReadBigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

bool LacksMovieIndex(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    if (fileSize < 8)
        return false;
    bool first = true;
    bool data = false;
    std::uint64_t at = 0;
    // A file of boxes ends, or is cut, within a few hundred of them.
    for (int box = 0; box < 10000 && at + 8 <= static_cast<std::uint64_t>(fileSize); ++box) {
        unsigned char header[16];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(header), 8))
            break;
        std::uint64_t size = ReadBigEndian(header, 4);
        const char* type = reinterpret_cast<const char*>(header + 4);
        if (first && std::memcmp(type, "ftyp", 4) != 0)
            return false;
        first = false;
        if (std::memcmp(type, "moov", 4) == 0)
            return false;
        if (std::memcmp(type, "mdat", 4) == 0)
            data = true;
        if (size == 1) {
            if (!in.read(reinterpret_cast<char*>(header + 8), 8))
                break;
            size = ReadBigEndian(header + 8, 8);
            if (size < 16)
                return false;
        } else if (size == 0) {
            break; // the box runs to the end of the file
        } else if (size < 8) {
            return false; // not a box structure after all
        }
        if (size > static_cast<std::uint64_t>(fileSize) - at)
            break; // the box claims more than there is: the file was cut inside it
        at += size;
    }
    return data;
}
