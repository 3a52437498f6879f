// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The decoder of camera movies' pictures (H.264 and H.265) over FFmpeg's libavcodec, chosen by
// decodebin ahead of GStreamer's own libav elements. It hands each picture on in libavcodec's
// own buffers where the next element reads video metas, where gst-libav copies every picture
// once more; it decodes H.264 of up to 1080p30 on one thread in steady play, and skips the
// pictures nobody will see (before an accurate seek's place, or too late to show) where no
// other picture refers to them. Streams in formats it has no picture layout for (H.264's 4:4:4
// profiles, interlaced coding, 9 bits) it refuses at caps, and decodebin gives them to libav's.

// The element's factory name, once RegisterVideoDecoder() has made it.
inline constexpr char kVideoDecoderFactory[] = "rovanavideodec";

// The environment variable that, set to "libav", ranks the decoder below libav's (for a user
// who meets a problem with it); read when the factory is made.
inline constexpr char kDecoderChoice[] = "ROVANA_DECODER";

// Makes the factory known to this process, ranked above libav's decoders of the same formats
// (below them with ROVANA_DECODER=libav); true once it is. Safe to call more than once.
bool RegisterVideoDecoder();
