// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gst/video/video.h>

extern "C" {
#include <libavutil/frame.h>
}

// A picture libavcodec decoded, handed on to GStreamer.

// The picture as it lies in libavcodec's own buffers, without a copy: one read-only memory per
// plane, each holding a reference to the picture, and a video meta that says where the planes
// and their rows are. For a reader of video metas only. nullptr where a plane's rows do not lie
// inside its buffer the way GStreamer reads them (the caller then copies).
GstBuffer* WrapPicture(const AVFrame& picture, const GstVideoInfo& info);

// The picture copied into a mapped frame of the same format and size, row by row.
void CopyPicture(const AVFrame& picture, GstVideoFrame* into);
