// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gst/video/video.h>

#include <cstdint>
#include <memory>
#include <vector>

// A decoded picture halved in width and height as often as it stays at least the window's
// size, so that the window's scaler starts from a picture no more than twice as large as
// what it draws: a full-HD camera's picture is halved once for the player's window, a 4K
// one twice. Only pictures of 8-bit planes are halved (what H.264 and H.265 decoders hand
// over); the others go to the scaler as they are.
class HalvedFrame final {
public:
    // How many times a picture of in's kind is halved for a window of outWidth x outHeight;
    // keeps the sizes of each halving's planes.
    int Prepare(const GstVideoInfo& in, int outWidth, int outHeight);
    int Times() const { return int(m_levels.size()); }
    // The picture's width and height after the halvings.
    int Width() const;
    int Height() const;

    // Halves the frame; data and stride are set to the last halving's components (Y, U, V;
    // or the one grey plane), as FFmpeg's scaler takes them, and the slots past them left.
    void Halve(const GstVideoFrame& frame, std::uint8_t* data[4], int stride[4]);

private:
    struct Plane {
        int width = 0, height = 0, stride = 0;
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint8_t* data = nullptr; // bytes, aligned as FFmpeg's vector code likes it
    };
    using Level = std::vector<Plane>; // one plane per component

    std::vector<Level> m_levels;
};
