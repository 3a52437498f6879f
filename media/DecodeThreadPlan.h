// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

enum class VideoCodec { H264, H265 };

// The most pixels a second that H.264 decodes on one thread: 1080p at 30 pictures a second,
// counted in the 1088 lines a decoder rounds 1080 up to, so that the 1080 or 1088 a stream
// states, and 29.97 or a container's 30.02, all fall below it.
inline constexpr std::int64_t kOneThreadPixelRate = std::int64_t(1920) * 1088 * 30;

// How many threads decode a movie's pictures; 0 leaves the choice to libavcodec (a thread per
// core and one more, each with pictures of its own in flight).
//
// H.264 of up to full HD at 30 pictures a second decodes on one thread: one core keeps up
// with it, and every further frame thread costs CPU of its own (some 20% more on a full-HD
// camera movie) and holds pictures of its own in memory. More pixels a second (1080p60,
// 1440p, 4K), and H.265 with several times the work per pixel, need every core or fall
// behind and drop pictures. A rate the stream does not state (0/1) counts as 30 a second,
// what cameras record most.
int DecodeThreads(VideoCodec codec, std::int64_t width, std::int64_t height, int rateNum, int rateDen);
