// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/WindowScaler.h"

#include "media/gst/GstSupport.h"
#include "media/gst/HalvedFrame.h"

#include <gst/video/gstvideofilter.h>
#include <gst/video/video.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <mutex>
#include <span>

namespace {

struct PictureFormat {
    GstVideoFormat gst;
    AVPixelFormat av;
};

// What an X window's visual takes, in the byte orders GStreamer and FFmpeg both name.
constexpr PictureFormat kWindowFormats[] = {
    {GST_VIDEO_FORMAT_BGRx, AV_PIX_FMT_BGR0},    {GST_VIDEO_FORMAT_RGBx, AV_PIX_FMT_RGB0},
    {GST_VIDEO_FORMAT_xRGB, AV_PIX_FMT_0RGB},    {GST_VIDEO_FORMAT_xBGR, AV_PIX_FMT_0BGR},
    {GST_VIDEO_FORMAT_BGRA, AV_PIX_FMT_BGRA},    {GST_VIDEO_FORMAT_RGBA, AV_PIX_FMT_RGBA},
    {GST_VIDEO_FORMAT_ARGB, AV_PIX_FMT_ARGB},    {GST_VIDEO_FORMAT_ABGR, AV_PIX_FMT_ABGR},
    {GST_VIDEO_FORMAT_RGB, AV_PIX_FMT_RGB24},    {GST_VIDEO_FORMAT_BGR, AV_PIX_FMT_BGR24},
    {GST_VIDEO_FORMAT_RGB16, AV_PIX_FMT_RGB565}, {GST_VIDEO_FORMAT_BGR16, AV_PIX_FMT_BGR565},
    {GST_VIDEO_FORMAT_RGB15, AV_PIX_FMT_RGB555}, {GST_VIDEO_FORMAT_BGR15, AV_PIX_FMT_BGR555},
};

// What the decoders of camera movies hand over; a picture already in RGB is scaled as well.
constexpr PictureFormat kPictureFormats[] = {
    {GST_VIDEO_FORMAT_I420, AV_PIX_FMT_YUV420P},
    {GST_VIDEO_FORMAT_YV12, AV_PIX_FMT_YUV420P},
    {GST_VIDEO_FORMAT_NV12, AV_PIX_FMT_NV12},
    {GST_VIDEO_FORMAT_NV21, AV_PIX_FMT_NV21},
    {GST_VIDEO_FORMAT_Y42B, AV_PIX_FMT_YUV422P},
    {GST_VIDEO_FORMAT_Y444, AV_PIX_FMT_YUV444P},
    {GST_VIDEO_FORMAT_Y41B, AV_PIX_FMT_YUV411P},
    {GST_VIDEO_FORMAT_YUY2, AV_PIX_FMT_YUYV422},
    {GST_VIDEO_FORMAT_UYVY, AV_PIX_FMT_UYVY422},
    {GST_VIDEO_FORMAT_GRAY8, AV_PIX_FMT_GRAY8},
    {GST_VIDEO_FORMAT_I420_10LE, AV_PIX_FMT_YUV420P10LE},
    {GST_VIDEO_FORMAT_I422_10LE, AV_PIX_FMT_YUV422P10LE},
    {GST_VIDEO_FORMAT_Y444_10LE, AV_PIX_FMT_YUV444P10LE},
    {GST_VIDEO_FORMAT_P010_10LE, AV_PIX_FMT_P010LE},
};

AVPixelFormat ToAv(GstVideoFormat format) {
    for (std::span<const PictureFormat> table :
         {std::span<const PictureFormat>(kPictureFormats), std::span<const PictureFormat>(kWindowFormats)})
        for (const PictureFormat& entry : table)
            if (entry.gst == format)
                return entry.av;
    return AV_PIX_FMT_NONE;
}

void AddFormats(GValue* list, std::span<const PictureFormat> formats) {
    for (const PictureFormat& entry : formats) {
        GValue name = G_VALUE_INIT;
        g_value_init(&name, G_TYPE_STRING);
        g_value_set_static_string(&name, gst_video_format_to_string(entry.gst));
        gst_value_list_append_and_take_value(list, &name);
    }
}

// The formats one side takes: the window side RGB, the picture side YUV or RGB.
const GValue* FormatList(bool windowSide) {
    static GValue window = G_VALUE_INIT, picture = G_VALUE_INIT;
    static std::once_flag made;
    std::call_once(made, [] {
        g_value_init(&window, GST_TYPE_LIST);
        AddFormats(&window, kWindowFormats);
        g_value_init(&picture, GST_TYPE_LIST);
        AddFormats(&picture, kPictureFormats);
        AddFormats(&picture, kWindowFormats);
    });
    return windowSide ? &window : &picture;
}

GstCaps* TemplateCaps(bool windowSide) {
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "width", GST_TYPE_INT_RANGE, 1, G_MAXINT, "height",
                                        GST_TYPE_INT_RANGE, 1, G_MAXINT, "framerate", GST_TYPE_FRACTION_RANGE,
                                        0, 1, G_MAXINT, 1, nullptr);
    gst_caps_set_value(caps, "format", FormatList(windowSide));
    return caps;
}

int SwsColourSpace(GstVideoColorMatrix matrix) {
    switch (matrix) {
    case GST_VIDEO_COLOR_MATRIX_BT709:
        return SWS_CS_ITU709;
    case GST_VIDEO_COLOR_MATRIX_BT2020:
        return SWS_CS_BT2020;
    case GST_VIDEO_COLOR_MATRIX_SMPTE240M:
        return SWS_CS_SMPTE240M;
    case GST_VIDEO_COLOR_MATRIX_FCC:
        return SWS_CS_FCC;
    default:
        return SWS_CS_ITU601;
    }
}

// The planes as FFmpeg wants them: a three-plane picture by component (Y, U, V; YV12 keeps
// V before U in memory), any other by plane. Slots past the frame's planes are left as they are.
void Planes(GstVideoFrame* frame, std::uint8_t* data[4], int stride[4]) {
    const bool byComponent = GST_VIDEO_FRAME_N_PLANES(frame) == 3;
    for (guint i = 0; i < GST_VIDEO_FRAME_N_PLANES(frame) && i < 4; ++i) {
        data[i] = static_cast<std::uint8_t*>(byComponent ? GST_VIDEO_FRAME_COMP_DATA(frame, i)
                                                         : GST_VIDEO_FRAME_PLANE_DATA(frame, i));
        stride[i] =
            byComponent ? GST_VIDEO_FRAME_COMP_STRIDE(frame, i) : GST_VIDEO_FRAME_PLANE_STRIDE(frame, i);
    }
}

} // namespace

extern "C" {

struct RovanaWindowScaler {
    GstVideoFilter parent;
    SwsContext* context;
    HalvedFrame* halved; // the picture halved before scaling, when it is far larger than the window
};

struct RovanaWindowScalerClass {
    GstVideoFilterClass parent;
};

G_DEFINE_TYPE(RovanaWindowScaler, rovana_window_scaler, GST_TYPE_VIDEO_FILTER)

} // extern "C"

namespace {

void FreeContext(RovanaWindowScaler* self) {
    sws_freeContext(self->context);
    self->context = nullptr;
}

// Any size and any format of the other side, the rest (frame rate, interlacing) as it is.
GstCaps* TransformCaps(GstBaseTransform*, GstPadDirection direction, GstCaps* caps, GstCaps* filter) {
    // Whatever the one side takes, the other takes anything of its own kind.
    GstCaps* result = gst_caps_is_any(caps) ? TemplateCaps(direction == GST_PAD_SINK) : gst_caps_new_empty();
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) { // ANY holds no structures
        if (!gst_caps_features_is_equal(gst_caps_get_features(caps, i),
                                        GST_CAPS_FEATURES_MEMORY_SYSTEM_MEMORY))
            continue; // pictures in a GPU's memory are not for this element
        GstStructure* other = gst_structure_copy(gst_caps_get_structure(caps, i));
        gst_structure_set(other, "width", GST_TYPE_INT_RANGE, 1, G_MAXINT, "height", GST_TYPE_INT_RANGE, 1,
                          G_MAXINT, nullptr);
        if (gst_structure_has_field(other, "pixel-aspect-ratio"))
            gst_structure_set(other, "pixel-aspect-ratio", GST_TYPE_FRACTION_RANGE, 1, G_MAXINT, G_MAXINT, 1,
                              nullptr);
        gst_structure_remove_fields(other, "format", "colorimetry", "chroma-site", nullptr);
        gst_structure_set_value(other, "format", FormatList(direction == GST_PAD_SINK));
        result = gst_caps_merge_structure(result, other);
    }
    if (filter) {
        GstCaps* filtered = gst_caps_intersect_full(filter, result, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(result);
        result = filtered;
    }
    return result;
}

// The window's size where it offers one (ximagesink offers its window's first), else the
// picture's own, keeping its shape where only one side is free; the picture's own format
// where the other side takes it, so that nothing is converted needlessly.
GstCaps* FixateCaps(GstBaseTransform*, GstPadDirection, GstCaps* caps, GstCaps* othercaps) {
    othercaps = gst_caps_make_writable(gst_caps_truncate(othercaps));
    const GstStructure* from = gst_caps_get_structure(caps, 0);
    GstStructure* to = gst_caps_get_structure(othercaps, 0);
    int width = 0, height = 0, parN = 1, parD = 1;
    gst_structure_get_int(from, "width", &width);
    gst_structure_get_int(from, "height", &height);
    gst_structure_get_fraction(from, "pixel-aspect-ratio", &parN, &parD);
    const auto fixed = [to](const char* field) {
        return gst_structure_has_field(to, field) && gst_value_is_fixed(gst_structure_get_value(to, field));
    };
    const bool widthFixed = fixed("width"), heightFixed = fixed("height");
    if (width > 0 && height > 0 && parD > 0) {
        // The shape on screen, width:height, with square pixels on the other side.
        const double shape = double(width) * parN / (double(height) * parD);
        if (!widthFixed && !heightFixed) {
            gst_structure_fixate_field_nearest_int(to, "width", width);
            gst_structure_fixate_field_nearest_int(to, "height", height);
        } else if (!widthFixed) {
            int h = height;
            gst_structure_get_int(to, "height", &h);
            gst_structure_fixate_field_nearest_int(to, "width", std::max(1, int(h * shape + 0.5)));
        } else if (!heightFixed) {
            int w = width;
            gst_structure_get_int(to, "width", &w);
            gst_structure_fixate_field_nearest_int(to, "height", std::max(1, int(w / shape + 0.5)));
        }
    }
    if (const gchar* format = gst_structure_get_string(from, "format"))
        gst_structure_fixate_field_string(to, "format", format);
    return gst_caps_fixate(othercaps);
}

gboolean SetInfo(GstVideoFilter* filter, GstCaps*, GstVideoInfo* in, GstCaps*, GstVideoInfo* out) {
    auto* self = reinterpret_cast<RovanaWindowScaler*>(filter);
    FreeContext(self);
    const AVPixelFormat from = ToAv(GST_VIDEO_INFO_FORMAT(in)), to = ToAv(GST_VIDEO_INFO_FORMAT(out));
    if (from == AV_PIX_FMT_NONE || to == AV_PIX_FMT_NONE)
        return FALSE;
    // FFmpeg's scaler filters every row of the picture across its whole width: halving a
    // full-HD picture first, at a fraction of that work, leaves it a quarter of the rows
    // and half the width to filter.
    const int outWidth = GST_VIDEO_INFO_WIDTH(out), outHeight = GST_VIDEO_INFO_HEIGHT(out);
    const bool halved = self->halved->Prepare(*in, outWidth, outHeight) > 0;
    const int width = halved ? self->halved->Width() : GST_VIDEO_INFO_WIDTH(in);
    const int height = halved ? self->halved->Height() : GST_VIDEO_INFO_HEIGHT(in);
    // Averaging the area each window pixel covers is the filter for shrinking a picture,
    // and the cheapest of FFmpeg's smooth ones; for enlarging, it is bilinear.
    self->context =
        sws_getContext(width, height, from, outWidth, outHeight, to, SWS_AREA, nullptr, nullptr, nullptr);
    if (!self->context)
        return FALSE;
    const int* matrix = sws_getCoefficients(SwsColourSpace(in->colorimetry.matrix));
    const int fullRange = in->colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255 ? 1 : 0;
    sws_setColorspaceDetails(self->context, matrix, GST_VIDEO_INFO_IS_YUV(in) ? fullRange : 1, matrix, 1, 0,
                             1 << 16, 1 << 16);
    return TRUE;
}

GstFlowReturn TransformFrame(GstVideoFilter* filter, GstVideoFrame* in, GstVideoFrame* out) {
    auto* self = reinterpret_cast<RovanaWindowScaler*>(filter);
    if (!self->context)
        return GST_FLOW_NOT_NEGOTIATED;
    // FFmpeg reads four slots on either side; those of planes a picture lacks stay empty.
    std::uint8_t* from[4] = {};
    std::uint8_t* to[4] = {};
    int fromStride[4] = {}, toStride[4] = {};
    HalvedFrame& halved = *self->halved;
    if (halved.Times() > 0)
        halved.Halve(*in, from, fromStride);
    else
        Planes(in, from, fromStride);
    Planes(out, to, toStride);
    sws_scale(self->context, from, fromStride, 0,
              halved.Times() > 0 ? halved.Height() : GST_VIDEO_FRAME_HEIGHT(in), to, toStride);
    return GST_FLOW_OK;
}

gboolean Stop(GstBaseTransform* transform) {
    FreeContext(reinterpret_cast<RovanaWindowScaler*>(transform));
    return TRUE;
}

void Finalize(GObject* object) {
    auto* self = reinterpret_cast<RovanaWindowScaler*>(object);
    FreeContext(self);
    delete self->halved;
    G_OBJECT_CLASS(rovana_window_scaler_parent_class)->finalize(object);
}

} // namespace

extern "C" {

static void rovana_window_scaler_class_init(RovanaWindowScalerClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Window scaler", "Filter/Converter/Video/Scaler",
                                          "Scales a picture to its window and converts it to RGB",
                                          "The Rovana developers");
    gstsupport::AddAlwaysPad(element, GST_PAD_SINK, TemplateCaps(false));
    gstsupport::AddAlwaysPad(element, GST_PAD_SRC, TemplateCaps(true));
    auto* transform = GST_BASE_TRANSFORM_CLASS(klass);
    transform->transform_caps = TransformCaps;
    transform->fixate_caps = FixateCaps;
    transform->stop = Stop;
    transform->passthrough_on_same_caps = TRUE;
    auto* filter = GST_VIDEO_FILTER_CLASS(klass);
    filter->set_info = SetInfo;
    filter->transform_frame = TransformFrame;
}

static void rovana_window_scaler_init(RovanaWindowScaler* self) {
    self->context = nullptr;
    self->halved = new HalvedFrame;
    // A picture that would come too late is dropped here rather than scaled.
    gst_base_transform_set_qos_enabled(GST_BASE_TRANSFORM(self), TRUE);
}

} // extern "C"

bool RegisterWindowScaler() {
    static const bool registered =
        gst_element_register(nullptr, kWindowScalerFactory, GST_RANK_NONE, rovana_window_scaler_get_type());
    return registered;
}
