// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// One side of a plane halved: an odd last column or row keeps a sample of its own.
constexpr int HalvedLength(int length) {
    return (length + 1) / 2;
}

// Shrinks an 8-bit plane to half its width and height, each new sample the rounded mean of
// the two by two it covers (of the one or two at an odd edge). A picture far larger than
// its window is halved this way before the window's own scaling: the same average that
// scaling would take, at a fraction of its work.
void HalvePlane(const std::uint8_t* from, int fromStride, int width, int height, std::uint8_t* to,
                int toStride);
