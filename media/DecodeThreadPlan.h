// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

enum class VideoCodec { H264, H265 };

// How many threads decode a movie's pictures; 0 leaves the choice to libavcodec (a thread per
// core and one more, each with pictures of its own in flight).
//
// H.264 of up to full HD decodes on one thread: one core keeps up with it, and every further
// frame thread costs CPU of its own (some 20% more on a full-HD camera movie) and holds
// pictures of its own in memory. Larger pictures, and H.265 with several times the work per
// pixel, need every core or fall behind and drop pictures.
int DecodeThreads(VideoCodec codec, std::int64_t width, std::int64_t height);
