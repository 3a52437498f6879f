// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gst/video/video.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

// How a picture FFmpeg decoded is described to GStreamer: its format and colours.

// The GStreamer name of a decoded picture's layout; GST_VIDEO_FORMAT_UNKNOWN for one GStreamer
// has no name for (the decoder then fails with an error rather than show garbage).
GstVideoFormat ToGstFormat(AVPixelFormat format);

// The picture's colours from the stream's own code points, where it gives them; a field the
// stream leaves open stays open, so GStreamer's default for the picture size applies. The
// full-range "J" formats are 0-255 whatever the stream says.
void DescribeColours(const AVFrame& picture, GstVideoColorimetry* colours);
