// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/PictureHalving.h"

void HalvePlane(const std::uint8_t* from, int fromStride, int width, int height, std::uint8_t* __restrict to,
                int toStride) {
    const int pairs = width / 2;
    for (int y = 0; y < height; y += 2, to += toStride) {
        const std::uint8_t* __restrict top = from + std::intptr_t(y) * fromStride;
        // An odd last row is its own pair.
        const std::uint8_t* __restrict bottom = y + 1 < height ? top + fromStride : top;
        // Plain loops over the two rows: the compiler turns this one into vector code.
        for (int x = 0; x < pairs; ++x)
            to[x] = std::uint8_t((top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1] + 2) >> 2);
        if (width % 2)
            to[pairs] = std::uint8_t((top[width - 1] + bottom[width - 1] + 1) >> 1);
    }
}
