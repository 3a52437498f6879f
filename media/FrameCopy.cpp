// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/FrameCopy.h"

#include <cstring>
#include <new>

std::unique_ptr<std::uint8_t[]> CopyFrame(const std::vector<std::uint8_t>& frame, std::int32_t* size) {
    // Zeroed first so that every early return leaves size 0.
    if (size)
        *size = 0;
    if (frame.empty())
        return nullptr;
    // The nothrow new turns a lack of memory into nullptr instead of an exception.
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[frame.size()]);
    if (!buffer)
        return nullptr;
    std::memcpy(buffer.get(), frame.data(), frame.size());
    if (size)
        *size = static_cast<std::int32_t>(frame.size());
    return buffer;
}
