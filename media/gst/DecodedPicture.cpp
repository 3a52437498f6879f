// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/DecodedPicture.h"

#include <atomic>
#include <cstring>

namespace {

// The bytes of samples in one row of a plane and the number of rows. The row padding of the stride
// is not counted.
struct PlaneShape {
    std::size_t rowBytes = 0;
    int rows = 0;
};

// The plane is measured by its first component, scaled for subsampling. For NV12 at 1920x1080,
// plane 1 is 960 samples × a pixel stride of 2 = 1920 bytes, over 540 rows.
PlaneShape ShapeOf(const GstVideoInfo& info, guint plane) {
    const GstVideoFormatInfo* format = info.finfo;
    gint components[GST_VIDEO_MAX_COMPONENTS];
    gst_video_format_info_component(format, plane, components);
    const int component = components[0];
    PlaneShape shape;
    shape.rows = GST_VIDEO_FORMAT_INFO_SCALE_HEIGHT(format, component, GST_VIDEO_INFO_HEIGHT(&info));
    // A plane of interleaved samples (NV12's U and V) is as wide in bytes as its pixel stride says.
    shape.rowBytes =
        std::size_t(GST_VIDEO_FORMAT_INFO_SCALE_WIDTH(format, component, GST_VIDEO_INFO_WIDTH(&info))) *
        GST_VIDEO_FORMAT_INFO_PSTRIDE(format, component);
    return shape;
}

// One reference to the picture, shared by the memories of its planes; the last to go frees it
// and so hands libavcodec's buffers back to its pools.
struct SharedPicture {
    AVFrame* picture;
    // Starts at the number of planes, one for each wrapped memory.
    std::atomic<int> users;
};

void ReleasePlane(gpointer shared) {
    auto* held = static_cast<SharedPicture*>(shared);
    // fetch_sub returns the value before the decrement, so 1 means this was the last plane still
    // holding the picture.
    if (held->users.fetch_sub(1) == 1) {
        av_frame_free(&held->picture);
        delete held;
    }
}

} // namespace

GstBuffer* WrapPicture(const AVFrame& picture, const GstVideoInfo& info) {
    const guint planes = GST_VIDEO_INFO_N_PLANES(&info);
    gsize offsets[GST_VIDEO_MAX_PLANES] = {};
    gint strides[GST_VIDEO_MAX_PLANES] = {};
    gsize sizes[GST_VIDEO_MAX_PLANES] = {};
    gsize offset = 0;
    for (guint i = 0; i < planes; ++i) {
        const PlaneShape shape = ShapeOf(info, i);
        const AVBufferRef* buffer = av_frame_get_plane_buffer(const_cast<AVFrame*>(&picture), int(i));
        if (!buffer || !picture.data[i] || picture.linesize[i] <= 0 || shape.rows <= 0 ||
            std::size_t(picture.linesize[i]) < shape.rowBytes)
            return nullptr;
        // The plane ends at the last row's samples, not at its full stride. With linesize 2048,
        // 1080 rows and 1920 bytes a row, that is 2048 × 1079 + 1920.
        sizes[i] = std::size_t(picture.linesize[i]) * (shape.rows - 1) + shape.rowBytes;
        const std::uint8_t* begin = picture.data[i];
        // The plane must lie wholly inside its AVBufferRef, or the memory wrapped below would
        // reach outside it.
        if (begin < buffer->data || begin + sizes[i] > buffer->data + buffer->size)
            return nullptr;
        // Each plane is its own memory, appended in order. Offsets therefore run on cumulatively,
        // as if the planes sat back to back, which is how the video meta finds each plane across
        // the memories.
        offsets[i] = offset;
        strides[i] = picture.linesize[i];
        offset += sizes[i];
    }
    // The clone takes its own references to the picture's buffers, so the wrapped memories stay
    // valid after the caller lets go of picture.
    AVFrame* reference = av_frame_clone(&picture);
    if (!reference)
        return nullptr;
    // Freed together with the clone by whichever ReleasePlane call runs last.
    auto* shared = new SharedPicture{reference, int(planes)};
    GstBuffer* wrapped = gst_buffer_new();
    for (guint i = 0; i < planes; ++i)
        gst_buffer_append_memory(wrapped,
                                 gst_memory_new_wrapped(GST_MEMORY_FLAG_READONLY, reference->data[i],
                                                        sizes[i], 0, sizes[i], shared, ReleasePlane));
    gst_buffer_add_video_meta_full(wrapped, GST_VIDEO_FRAME_FLAG_NONE, GST_VIDEO_INFO_FORMAT(&info),
                                   GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info), planes, offsets,
                                   strides);
    return wrapped;
}

// Only rowBytes are copied from each row, so the padding in either stride is not touched. The
// picture's planes must have the format and size of into's info.
void CopyPicture(const AVFrame& picture, GstVideoFrame* into) {
    for (guint i = 0; i < GST_VIDEO_FRAME_N_PLANES(into); ++i) {
        const PlaneShape shape = ShapeOf(into->info, i);
        auto* to = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(into, i));
        const int toStride = GST_VIDEO_FRAME_PLANE_STRIDE(into, i);
        const std::uint8_t* from = picture.data[i];
        for (int row = 0; row < shape.rows; ++row)
            std::memcpy(to + std::ptrdiff_t(row) * toStride, from + std::ptrdiff_t(row) * picture.linesize[i],
                        shape.rowBytes);
    }
}
