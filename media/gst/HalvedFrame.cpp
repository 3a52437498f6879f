// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/HalvedFrame.h"

#include "media/PictureHalving.h"

namespace {

// Both the row strides and each plane's first byte are rounded to this many bytes.
constexpr int kAlignment = 64;

// Pictures whose components each lie in an 8-bit plane of their own.
bool HasEightBitPlanes(const GstVideoInfo& info) {
    // Only formats whose components all sit in planes of one byte per sample are listed; any other
    // format makes Prepare return 0, so Halve then leaves the frame alone.
    switch (GST_VIDEO_INFO_FORMAT(&info)) {
    case GST_VIDEO_FORMAT_I420:
    case GST_VIDEO_FORMAT_YV12:
    case GST_VIDEO_FORMAT_Y42B:
    case GST_VIDEO_FORMAT_Y444:
    case GST_VIDEO_FORMAT_Y41B:
    case GST_VIDEO_FORMAT_GRAY8:
        return true;
    default:
        return false;
    }
}

} // namespace

// The levels of an earlier picture kind are dropped first, so a format that cannot be halved
// leaves none behind and Times, Width and Height all become 0.
int HalvedFrame::Prepare(const GstVideoInfo& in, int outWidth, int outHeight) {
    m_levels.clear();
    if (!HasEightBitPlanes(in))
        return 0;
    int width = GST_VIDEO_INFO_WIDTH(&in), height = GST_VIDEO_INFO_HEIGHT(&in);
    std::vector<std::pair<int, int>> sizes; // of each component, halved as the picture is
    for (guint c = 0; c < GST_VIDEO_INFO_N_COMPONENTS(&in); ++c)
        sizes.emplace_back(GST_VIDEO_INFO_COMP_WIDTH(&in, c), GST_VIDEO_INFO_COMP_HEIGHT(&in, c));
    // Each pass halves only while both sides stay at least twice the window's. For 3840x2160 into
    // 960x540 it halves to 1920x1080, then to 960x540, and stops there because 960 is less than
    // 1920: two halvings.
    while (width >= 2 * outWidth && height >= 2 * outHeight) {
        width = HalvedLength(width);
        height = HalvedLength(height);
        Level level;
        for (auto& [w, h] : sizes) {
            w = HalvedLength(w);
            h = HalvedLength(h);
            Plane plane;
            plane.width = w;
            plane.height = h;
            // The stride is the width rounded up to the alignment; a width of 481 gets a stride of
            // 512.
            plane.stride = (w + kAlignment - 1) / kAlignment * kAlignment;
            // The extra kAlignment bytes leave room to move the start forward to an aligned
            // address and still fit stride times height bytes.
            plane.bytes = std::make_unique<std::uint8_t[]>(std::size_t(plane.stride) * h + kAlignment);
            const auto address = reinterpret_cast<std::uintptr_t>(plane.bytes.get());
            // The outer modulo makes an address that is already aligned move by 0 rather than 64;
            // an address 10 past a boundary moves by 54.
            plane.data = plane.bytes.get() + (kAlignment - address % kAlignment) % kAlignment;
            level.push_back(std::move(plane));
        }
        m_levels.push_back(std::move(level));
    }
    return Times();
}

int HalvedFrame::Width() const {
    // The first plane of the last level is the full-size component (Y or grey), so its size is the
    // picture's.
    return m_levels.empty() ? 0 : m_levels.back().front().width;
}

int HalvedFrame::Height() const {
    return m_levels.empty() ? 0 : m_levels.back().front().height;
}

void HalvedFrame::Halve(const GstVideoFrame& frame, std::uint8_t* data[4], int stride[4]) {
    if (m_levels.empty())
        return;
    // At most four components are written, since data and stride have only four slots.
    for (std::size_t c = 0; c < m_levels.front().size() && c < 4; ++c) {
        auto* from = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&frame, c));
        int fromStride = GST_VIDEO_FRAME_COMP_STRIDE(&frame, c);
        int width = GST_VIDEO_FRAME_COMP_WIDTH(&frame, c), height = GST_VIDEO_FRAME_COMP_HEIGHT(&frame, c);
        // Each level reads the previous level's output, so every halving starts from the last one.
        for (Level& level : m_levels) {
            Plane& to = level[c];
            HalvePlane(from, fromStride, width, height, to.data, to.stride);
            from = to.data;
            fromStride = to.stride;
            width = to.width;
            height = to.height;
        }
        // These pointers are into this object's planes and stay valid only until the next Prepare.
        data[c] = m_levels.back()[c].data;
        stride[c] = m_levels.back()[c].stride;
    }
}
