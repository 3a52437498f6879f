// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/PictureFormats.h"

namespace {

// One FFmpeg pixel format and the GStreamer layout that holds the same bytes.
struct FormatName {
    AVPixelFormat av;
    GstVideoFormat gst;
};

// What H.264 and H.265 decode to: 8 to 12 bits, 4:0:0 to 4:4:4, and planar RGB.
constexpr FormatName kFormats[] = {
    {AV_PIX_FMT_YUV420P, GST_VIDEO_FORMAT_I420},
    {AV_PIX_FMT_YUVJ420P, GST_VIDEO_FORMAT_I420},
    {AV_PIX_FMT_YUV422P, GST_VIDEO_FORMAT_Y42B},
    {AV_PIX_FMT_YUVJ422P, GST_VIDEO_FORMAT_Y42B},
    {AV_PIX_FMT_YUV444P, GST_VIDEO_FORMAT_Y444},
    {AV_PIX_FMT_YUVJ444P, GST_VIDEO_FORMAT_Y444},
    {AV_PIX_FMT_GRAY8, GST_VIDEO_FORMAT_GRAY8},
    {AV_PIX_FMT_NV12, GST_VIDEO_FORMAT_NV12},
    {AV_PIX_FMT_YUV420P10LE, GST_VIDEO_FORMAT_I420_10LE},
    {AV_PIX_FMT_YUV422P10LE, GST_VIDEO_FORMAT_I422_10LE},
    {AV_PIX_FMT_YUV444P10LE, GST_VIDEO_FORMAT_Y444_10LE},
    {AV_PIX_FMT_YUV420P12LE, GST_VIDEO_FORMAT_I420_12LE},
    {AV_PIX_FMT_YUV422P12LE, GST_VIDEO_FORMAT_I422_12LE},
    {AV_PIX_FMT_YUV444P12LE, GST_VIDEO_FORMAT_Y444_12LE},
    {AV_PIX_FMT_GBRP, GST_VIDEO_FORMAT_GBR},
    {AV_PIX_FMT_GBRP10LE, GST_VIDEO_FORMAT_GBR_10LE},
    {AV_PIX_FMT_GBRP12LE, GST_VIDEO_FORMAT_GBR_12LE},
};

// These formats carry full range in the format itself, whatever the frame's range field says.
bool IsFullRangeFormat(AVPixelFormat format) {
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
}

} // namespace

// A linear search that returns the first matching entry. A J format and its plain twin map to the
// same layout, because range is described separately by DescribeColours.
GstVideoFormat ToGstFormat(AVPixelFormat format) {
    for (const FormatName& entry : kFormats)
        if (entry.av == format)
            return entry.gst;
    return GST_VIDEO_FORMAT_UNKNOWN;
}

// Only the fields the frame settles are written; every other field keeps the value the caller put
// in colours.
void DescribeColours(const AVFrame& picture, GstVideoColorimetry* colours) {
    const auto format = static_cast<AVPixelFormat>(picture.format);
    // A J format wins over the frame's own range field. An unspecified range writes nothing, so
    // the caller's range stays.
    if (IsFullRangeFormat(format) || picture.color_range == AVCOL_RANGE_JPEG)
        colours->range = GST_VIDEO_COLOR_RANGE_0_255;
    else if (picture.color_range == AVCOL_RANGE_MPEG)
        colours->range = GST_VIDEO_COLOR_RANGE_16_235;
    // FFmpeg's colour enums follow the ISO code points that GStreamer's from_iso functions take;
    // unspecified and reserved values are skipped, not converted.
    if (picture.colorspace != AVCOL_SPC_UNSPECIFIED && picture.colorspace != AVCOL_SPC_RESERVED)
        colours->matrix = gst_video_color_matrix_from_iso(picture.colorspace);
    if (picture.color_primaries != AVCOL_PRI_UNSPECIFIED && picture.color_primaries != AVCOL_PRI_RESERVED)
        colours->primaries = gst_video_color_primaries_from_iso(picture.color_primaries);
    if (picture.color_trc != AVCOL_TRC_UNSPECIFIED && picture.color_trc != AVCOL_TRC_RESERVED)
        colours->transfer = gst_video_transfer_function_from_iso(picture.color_trc);
}
