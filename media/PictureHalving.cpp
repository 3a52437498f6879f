// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/PictureHalving.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifdef __SSE2__
// GCC's own vector code for the plain loop below pulls the even and odd bytes of each row
// apart with shuffles and takes about twice as long as this. Here the two bytes of a pair
// stay where they are, in one 16-bit lane: a mask keeps the even byte, a shift by 8 brings
// down the odd one, and the four samples' sum (at most 1020) cannot overflow the lane.
// Returns how many output samples it wrote: whole steps of 16 only, so that no load reads
// past the row's width and no store writes past its halved length.
int HalveRowPairSse2(const std::uint8_t* top, const std::uint8_t* bottom, int pairs,
                     std::uint8_t* __restrict to) {
    const __m128i evenBytes = _mm_set1_epi16(0x00FF);
    const __m128i rounding = _mm_set1_epi16(2);
    const auto pairSums = [&](const std::uint8_t* row) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        return _mm_add_epi16(_mm_and_si128(bytes, evenBytes), _mm_srli_epi16(bytes, 8));
    };
    const auto means = [&](int from) {
        const __m128i sums = _mm_add_epi16(pairSums(top + from), pairSums(bottom + from));
        return _mm_srli_epi16(_mm_add_epi16(sums, rounding), 2);
    };
    int x = 0;
    for (; x + 16 <= pairs; x += 16) {
        const __m128i packed = _mm_packus_epi16(means(2 * x), means(2 * x + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), packed);
    }
    return x;
}
#endif

} // namespace

void HalvePlane(const std::uint8_t* from, int fromStride, int width, int height, std::uint8_t* __restrict to,
                int toStride) {
    const int pairs = width / 2;
    for (int y = 0; y < height; y += 2, to += toStride) {
        const std::uint8_t* __restrict top = from + std::intptr_t(y) * fromStride;
        // An odd last row is its own pair.
        const std::uint8_t* __restrict bottom = y + 1 < height ? top + fromStride : top;
#ifdef __SSE2__
        int x = HalveRowPairSse2(top, bottom, pairs, to);
#else
        int x = 0;
#endif
        // The row's tail, and the whole row where there is no SSE2.
        for (; x < pairs; ++x)
            to[x] = std::uint8_t((top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1] + 2) >> 2);
        if (width % 2)
            to[pairs] = std::uint8_t((top[width - 1] + bottom[width - 1] + 1) >> 1);
    }
}
