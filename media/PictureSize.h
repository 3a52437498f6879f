// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Where the engine draws its line between the pictures a dash camera records most (up to
// 1920x1080, which decoders round up to 1088 lines) and the larger ones (4K), which take
// more threads and cannot afford to keep as many decoded pictures around.
constexpr bool AtMostFullHd(std::int64_t width, std::int64_t height) {
    return width * height <= std::int64_t(1920) * 1088;
}
