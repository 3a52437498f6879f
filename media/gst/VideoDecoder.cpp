// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/VideoDecoder.h"

#include "media/DecodeThreadPlan.h"
#include "media/gst/DecodedPicture.h"
#include "media/gst/GstSupport.h"
#include "media/gst/PictureFormats.h"

#include <gst/video/gstvideodecoder.h>
#include <gst/video/video.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
}

#include <cstdlib>
#include <cstring>
#include <string>

GST_DEBUG_CATEGORY_STATIC(rovana_video_decoder_debug);
#undef GST_CAT_DEFAULT
#define GST_CAT_DEFAULT rovana_video_decoder_debug

namespace {

// A picture libavcodec never hands back (it was skipped, or broken beyond repair) is let go
// once this many later pictures came out, or the base class would keep it for ever.
constexpr guint32 kStalePictures = 48;

// How often an access unit libavcodec will not take yet (EAGAIN) is offered again, the
// pictures it holds taken out in between; the API promises that once is enough.
constexpr int kSendAttempts = 8;

// Both as parsed into whole access units by h264parse and h265parse, and only what decodes to
// a layout PictureFormats names: anything else is refused here, so decodebin gives it to
// gst-libav's decoders instead. H.264: the profiles of 4:2:0 and 4:2:2 (not the 4:4:4 ones,
// up to 14 bits), at 8 or 10 bits (9 has no GStreamer name), coded as frames (h264parse says
// "field" for interlaced coding, which would need describing as such). H.265: 8 to 12 bits,
// 4:0:0 only at 8, and not where a parser calls it interlaced (h265parse of GStreamer 1.22
// calls even x265's field coding progressive; cameras do not record it). A parser that leaves
// a field out (a profile it does not know) still intersects, so such a stream is decoded here.
std::string SinkCaps() {
    const std::string h264 =
        "video/x-h264, stream-format=(string){ avc, avc3, byte-stream }, alignment=(string)au";
    const std::string h265 =
        "video/x-h265, stream-format=(string){ hvc1, hev1, byte-stream }, alignment=(string)au";
    const std::string h265Profiles =
        "profile=(string){ main, main-10, main-12, main-still-picture, main-intra, main-10-intra, "
        "main-12-intra, main-422-10, main-422-12, main-422-10-intra, main-422-12-intra, main-444, "
        "main-444-10, main-444-12, main-444-intra, main-444-10-intra, main-444-12-intra, "
        "main-444-still-picture, monochrome }";
    return h264 +
           ", profile=(string){ constrained-baseline, baseline, main, extended, high, progressive-high, "
           "constrained-high, high-10, high-10-intra, high-4:2:2, high-4:2:2-intra }, "
           "bit-depth-luma=(uint){ 8, 10 }, bit-depth-chroma=(uint){ 8, 10 }, "
           "coded-picture-structure=(string)frame, interlace-mode=(string)progressive; " +
           h265 + ", " + h265Profiles +
           ", chroma-format=(string){ 4:2:0, 4:2:2, 4:4:4 }, bit-depth-luma=(uint){ 8, 10, 12 }, "
           "bit-depth-chroma=(uint){ 8, 10, 12 }, interlace-mode=(string)progressive; " +
           h265 + ", " + h265Profiles +
           ", chroma-format=(string)4:0:0, bit-depth-luma=(uint)8, interlace-mode=(string)progressive";
}

// What the output was last described as, in the picture's own terms; a picture that differs
// brings a new description.
struct OutputShape {
    AVPixelFormat format = AV_PIX_FMT_NONE;
    int width = 0;
    int height = 0;
    AVRational aspect{0, 1};
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;

    static OutputShape Of(const AVFrame& picture) {
        return {static_cast<AVPixelFormat>(picture.format),
                picture.width,
                picture.height,
                picture.sample_aspect_ratio,
                picture.color_range,
                picture.colorspace,
                picture.color_primaries,
                picture.color_trc};
    }
    bool operator==(const OutputShape& other) const {
        return format == other.format && width == other.width && height == other.height &&
               av_cmp_q(aspect, other.aspect) == 0 && range == other.range && matrix == other.matrix &&
               primaries == other.primaries && transfer == other.transfer;
    }
};

struct DecoderState {
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr;
    GstVideoCodecState* input = nullptr;
    OutputShape shape;
    bool negotiated = false;
    bool wrapPictures = false; // downstream reads video metas: pictures leave in libavcodec's buffers

    ~DecoderState() { Close(); }

    void Close() {
        avcodec_free_context(&context);
        av_packet_free(&packet);
        av_frame_free(&picture);
        if (input)
            gst_video_codec_state_unref(input);
        input = nullptr;
        negotiated = false;
        shape = OutputShape{};
    }
};

} // namespace

extern "C" {

struct RovanaVideoDecoder {
    GstVideoDecoder parent;
    DecoderState* state;
};

struct RovanaVideoDecoderClass {
    GstVideoDecoderClass parent;
};

G_DEFINE_TYPE(RovanaVideoDecoder, rovana_video_decoder, GST_TYPE_VIDEO_DECODER)

} // extern "C"

namespace {

DecoderState& StateOf(GstVideoDecoder* decoder) {
    return *reinterpret_cast<RovanaVideoDecoder*>(decoder)->state;
}

std::string AvErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

bool OpenContext(GstVideoDecoder* decoder, DecoderState& state, GstVideoCodecState* input) {
    const GstStructure* shape = gst_caps_get_structure(input->caps, 0);
    const bool h265 = gst_structure_has_name(shape, "video/x-h265");
    const AVCodec* codec = avcodec_find_decoder(h265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!codec)
        return false;
    state.context = avcodec_alloc_context3(codec);
    state.packet = av_packet_alloc();
    state.picture = av_frame_alloc();
    if (!state.context || !state.packet || !state.picture)
        return false;
    if (input->codec_data) {
        GstMapInfo map;
        if (gst_buffer_map(input->codec_data, &map, GST_MAP_READ)) {
            // libavcodec reads its extradata a little past the end.
            state.context->extradata =
                static_cast<std::uint8_t*>(av_mallocz(map.size + AV_INPUT_BUFFER_PADDING_SIZE));
            if (state.context->extradata) {
                std::memcpy(state.context->extradata, map.data, map.size);
                state.context->extradata_size = int(map.size);
            }
            gst_buffer_unmap(input->codec_data, &map);
        }
    }
    const int threads = DecodeThreads(h265 ? VideoCodec::H265 : VideoCodec::H264,
                                      GST_VIDEO_INFO_WIDTH(&input->info), GST_VIDEO_INFO_HEIGHT(&input->info),
                                      GST_VIDEO_INFO_FPS_N(&input->info), GST_VIDEO_INFO_FPS_D(&input->info));
    state.context->thread_count = threads;
    state.context->thread_type = threads == 1 ? 0 : FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (const int opened = avcodec_open2(state.context, codec, nullptr); opened < 0) {
        GST_ELEMENT_ERROR(
            decoder, LIBRARY, INIT, (nullptr),
            ("libavcodec would not open its %s decoder: %s", codec->name, AvErrorText(opened).c_str()));
        return false;
    }
    GST_INFO_OBJECT(decoder, "%s on %d thread(s) (0: libavcodec's choice)", codec->name, threads);
    return true;
}

// Describes the output anew when the picture's format, size, shape or colours differ from
// the last one's.
bool Negotiate(GstVideoDecoder* decoder, DecoderState& state, const AVFrame& picture) {
    const OutputShape shape = OutputShape::Of(picture);
    if (state.negotiated && shape == state.shape)
        return true;
    const GstVideoFormat format = ToGstFormat(shape.format);
    if (format == GST_VIDEO_FORMAT_UNKNOWN) {
        GST_ELEMENT_ERROR(decoder, STREAM, DECODE, (nullptr),
                          ("pictures in a layout GStreamer has no name for (%s)",
                           av_get_pix_fmt_name(shape.format) ? av_get_pix_fmt_name(shape.format) : "?"));
        return false;
    }
    // GStreamer's defaults for the picture's size, where the stream leaves its colours open.
    GstVideoInfo defaults;
    if (!gst_video_info_set_format(&defaults, format, shape.width, shape.height))
        return false;
    GstVideoCodecState* output =
        gst_video_decoder_set_output_state(decoder, format, shape.width, shape.height, state.input);
    if (!output)
        return false;
    output->info.colorimetry = defaults.colorimetry;
    DescribeColours(picture, &output->info.colorimetry);
    if (shape.aspect.num > 0 && shape.aspect.den > 0) {
        GST_VIDEO_INFO_PAR_N(&output->info) = shape.aspect.num;
        GST_VIDEO_INFO_PAR_D(&output->info) = shape.aspect.den;
    }
    gst_video_codec_state_unref(output);
    state.shape = shape;
    state.negotiated = gst_video_decoder_negotiate(decoder);
    return state.negotiated;
}

// Lets go of the oldest pending pictures that libavcodec skipped: every picture comes out
// within a few of its packet, so one far older than this one never will. One skipped for
// being late is reported as dropped, as the sink's QoS expects of a late picture.
void ReleaseStale(GstVideoDecoder* decoder, guint32 current) {
    while (GstVideoCodecFrame* oldest = gst_video_decoder_get_oldest_frame(decoder)) {
        if (oldest->system_frame_number + kStalePictures >= current) {
            gst_video_codec_frame_unref(oldest);
            return;
        }
        GST_DEBUG_OBJECT(decoder, "picture %u never came out", oldest->system_frame_number);
        if (gst_video_codec_frame_get_user_data(oldest))
            gst_video_decoder_drop_frame(decoder, oldest);
        else
            gst_video_decoder_release_frame(decoder, oldest);
    }
}

GstFlowReturn Output(GstVideoDecoder* decoder, DecoderState& state, const AVFrame& picture) {
    if (picture.pts == AV_NOPTS_VALUE)
        return GST_FLOW_OK;
    const auto number = static_cast<guint32>(picture.pts);
    GstVideoCodecFrame* frame = gst_video_decoder_get_frame(decoder, int(number));
    if (!frame)
        return GST_FLOW_OK; // let go of already
    if (!Negotiate(decoder, state, picture)) {
        gst_video_decoder_release_frame(decoder, frame);
        return GST_FLOW_NOT_NEGOTIATED;
    }
    ReleaseStale(decoder, number);
    // A picture too late to show is dropped by finish_frame, which tells the sink's QoS.
    GstVideoCodecState* output = gst_video_decoder_get_output_state(decoder);
    if (!output) {
        gst_video_decoder_release_frame(decoder, frame);
        return GST_FLOW_NOT_NEGOTIATED;
    }
    GstBuffer* wrapped = state.wrapPictures ? WrapPicture(picture, output->info) : nullptr;
    GstFlowReturn result = GST_FLOW_OK;
    if (wrapped) {
        frame->output_buffer = wrapped;
    } else {
        result = gst_video_decoder_allocate_output_frame(decoder, frame);
        GstVideoFrame mapped;
        if (result == GST_FLOW_OK &&
            gst_video_frame_map(&mapped, &output->info, frame->output_buffer, GST_MAP_WRITE)) {
            CopyPicture(picture, &mapped);
            gst_video_frame_unmap(&mapped);
        } else if (result == GST_FLOW_OK) {
            result = GST_FLOW_ERROR;
        }
    }
    gst_video_codec_state_unref(output);
    if (result != GST_FLOW_OK) {
        gst_video_decoder_release_frame(decoder, frame);
        return result;
    }
    return gst_video_decoder_finish_frame(decoder, frame);
}

// Takes every picture libavcodec has ready.
GstFlowReturn Receive(GstVideoDecoder* decoder, DecoderState& state) {
    for (;;) {
        const int received = avcodec_receive_frame(state.context, state.picture);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return GST_FLOW_OK;
        if (received < 0) {
            GST_WARNING_OBJECT(decoder, "no picture: %s", AvErrorText(received).c_str());
            return GST_FLOW_OK;
        }
        const GstFlowReturn result = Output(decoder, state, *state.picture);
        av_frame_unref(state.picture);
        if (result != GST_FLOW_OK)
            return result;
    }
}

// Pictures nobody will see: before the place an accurate seek asked for, or already too late
// to show. libavcodec skips them where no later picture refers to them.
enum class Unseen { No, BeforeSeek, Late };

Unseen WillBeSeen(GstVideoDecoder* decoder, GstVideoCodecFrame* frame) {
    const GstSegment& segment = decoder->input_segment;
    if (segment.format == GST_FORMAT_TIME && segment.rate > 0 && GST_CLOCK_TIME_IS_VALID(frame->pts) &&
        GST_CLOCK_TIME_IS_VALID(frame->duration) && frame->pts + frame->duration <= segment.start)
        return Unseen::BeforeSeek;
    if (gst_video_decoder_get_max_decode_time(decoder, frame) >= 0)
        return Unseen::No;
    // Late by the same measure finish_frame drops a picture by (its running time before the
    // sink's earliest time, which only grows until a flush), unless QoS is switched off there.
    gboolean qos = TRUE;
    g_object_get(decoder, "qos", &qos, nullptr);
    return qos ? Unseen::Late : Unseen::No;
}

// Hands libavcodec an access unit (or, with none, the end of the stream) without the stream
// lock, as gst-libav does, so that whatever else waits for the lock does not wait for the
// decoding of a picture as well (with frame threads, for a thread to finish one).
//
// Nothing can free or flush the codec context meanwhile. This element's set_format,
// handle_frame, drain, finish and flush are all called on the streaming thread, from the sink
// pad's chain or its serialized events (CAPS, EOS, and FLUSH_STOP, which flushes), and each of
// those holds the sink pad's own stream lock, which this thread keeps throughout; stop comes at
// PAUSED to READY only after the sink pad is deactivated, which waits for that lock too. A
// FLUSH_START can arrive meanwhile on the thread that seeks: GstVideoDecoder only passes it
// downstream, so pictures pushed after it meet FLUSHING, and the flush itself waits for
// FLUSH_STOP. The caller holds no GstVideoCodecFrame across the call (only frame numbers, the
// frames looked up again under the lock), and libavcodec calls nothing of ours back (it keeps
// its own pictures, no get_buffer2), so its threads never wait for the lock.
int SendWithoutLock(GstVideoDecoder* decoder, DecoderState& state, const AVPacket* packet) {
    GST_VIDEO_DECODER_STREAM_UNLOCK(decoder);
    const int sent = avcodec_send_packet(state.context, packet);
    GST_VIDEO_DECODER_STREAM_LOCK(decoder);
    return sent;
}

GstFlowReturn HandleFrame(GstVideoDecoder* decoder, GstVideoCodecFrame* frame) {
    DecoderState& state = StateOf(decoder);
    if (!state.context) {
        gst_video_decoder_release_frame(decoder, frame);
        return GST_FLOW_NOT_NEGOTIATED;
    }
    GstMapInfo map;
    if (!gst_buffer_map(frame->input_buffer, &map, GST_MAP_READ)) {
        gst_video_decoder_release_frame(decoder, frame);
        return GST_FLOW_ERROR;
    }
    // libavcodec reads a little past a packet's end: the access unit goes into a padded copy.
    const bool copied = av_new_packet(state.packet, int(map.size)) == 0;
    if (copied)
        std::memcpy(state.packet->data, map.data, map.size);
    gst_buffer_unmap(frame->input_buffer, &map);
    if (!copied) {
        gst_video_decoder_release_frame(decoder, frame);
        return GST_FLOW_ERROR;
    }
    state.packet->pts = frame->system_frame_number;
    if (GST_VIDEO_CODEC_FRAME_IS_SYNC_POINT(frame))
        state.packet->flags |= AV_PKT_FLAG_KEY;
    const Unseen unseen = WillBeSeen(decoder, frame);
    state.context->skip_frame = unseen == Unseen::No ? AVDISCARD_DEFAULT : AVDISCARD_NONREF;
    // A late picture libavcodec skips is counted as dropped when it is let go of.
    if (unseen == Unseen::Late)
        gst_video_codec_frame_set_user_data(frame, GINT_TO_POINTER(1), nullptr);
    const guint32 number = frame->system_frame_number;
    gst_video_codec_frame_unref(frame); // the base class keeps it until the picture comes out

    GstFlowReturn result = GST_FLOW_OK;
    int sent = SendWithoutLock(decoder, state, state.packet);
    for (int attempt = 1; sent == AVERROR(EAGAIN) && attempt < kSendAttempts; ++attempt) {
        // libavcodec takes no more until the pictures it holds are taken: out with them, and
        // the same access unit again.
        result = Receive(decoder, state);
        if (result != GST_FLOW_OK)
            break;
        sent = SendWithoutLock(decoder, state, state.packet);
    }
    av_packet_unref(state.packet);
    if (sent < 0) {
        // A broken access unit (or one libavcodec would still not take) costs its own picture,
        // not the movie. One left over as the pictures before it met a flush or an error goes
        // without a word.
        if (result == GST_FLOW_OK)
            GST_WARNING_OBJECT(decoder, "picture %u not decoded: %s", number, AvErrorText(sent).c_str());
        if (GstVideoCodecFrame* lost = gst_video_decoder_get_frame(decoder, int(number)))
            gst_video_decoder_release_frame(decoder, lost);
    }
    if (result != GST_FLOW_OK)
        return result;
    return Receive(decoder, state);
}

// Everything libavcodec holds comes out, and it is ready for a new stream.
GstFlowReturn Drain(GstVideoDecoder* decoder) {
    DecoderState& state = StateOf(decoder);
    if (!state.context)
        return GST_FLOW_OK;
    GstFlowReturn result = GST_FLOW_OK;
    if (SendWithoutLock(decoder, state, nullptr) == 0)
        result = Receive(decoder, state);
    avcodec_flush_buffers(state.context);
    return result;
}

gboolean Flush(GstVideoDecoder* decoder) {
    DecoderState& state = StateOf(decoder);
    if (state.context)
        avcodec_flush_buffers(state.context);
    return TRUE;
}

gboolean SetFormat(GstVideoDecoder* decoder, GstVideoCodecState* input) {
    DecoderState& state = StateOf(decoder);
    if (state.context)
        Drain(decoder);
    state.Close();
    state.input = gst_video_codec_state_ref(input);
    if (!OpenContext(decoder, state, input)) {
        state.Close();
        return FALSE;
    }
    return TRUE;
}

gboolean DecideAllocation(GstVideoDecoder* decoder, GstQuery* query) {
    if (!GST_VIDEO_DECODER_CLASS(rovana_video_decoder_parent_class)->decide_allocation(decoder, query))
        return FALSE;
    StateOf(decoder).wrapPictures = gst_query_find_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
    return TRUE;
}

gboolean Stop(GstVideoDecoder* decoder) {
    StateOf(decoder).Close();
    return TRUE;
}

void Finalize(GObject* object) {
    delete reinterpret_cast<RovanaVideoDecoder*>(object)->state;
    G_OBJECT_CLASS(rovana_video_decoder_parent_class)->finalize(object);
}

} // namespace

extern "C" {

static void rovana_video_decoder_class_init(RovanaVideoDecoderClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Camera movie decoder", "Codec/Decoder/Video",
                                          "Decodes H.264 and H.265 with libavcodec", "The Rovana developers");
    gstsupport::AddAlwaysPad(element, GST_PAD_SINK, gst_caps_from_string(SinkCaps().c_str()));
    gstsupport::AddAlwaysPad(element, GST_PAD_SRC, gst_caps_from_string("video/x-raw"));
    auto* decoder = GST_VIDEO_DECODER_CLASS(klass);
    decoder->set_format = SetFormat;
    decoder->handle_frame = HandleFrame;
    decoder->drain = Drain;
    decoder->finish = Drain;
    decoder->flush = Flush;
    decoder->stop = Stop;
    decoder->decide_allocation = DecideAllocation;
}

static void rovana_video_decoder_init(RovanaVideoDecoder* self) {
    self->state = new DecoderState;
    auto* decoder = GST_VIDEO_DECODER(self);
    gst_video_decoder_set_packetized(decoder, TRUE);
    gst_video_decoder_set_needs_format(decoder, TRUE);
    gst_video_decoder_set_use_default_pad_acceptcaps(decoder, TRUE);
    GST_PAD_SET_ACCEPT_TEMPLATE(GST_VIDEO_DECODER_SINK_PAD(decoder));
    // Caps that leave out a field the template names (h264parse states no interlace-mode, a
    // profile it does not know goes unsaid) are accepted, as decodebin chose by intersecting.
    GST_PAD_SET_ACCEPT_INTERSECT(GST_VIDEO_DECODER_SINK_PAD(decoder));
}

} // extern "C"

bool RegisterVideoDecoder() {
    static const bool registered = [] {
        GST_DEBUG_CATEGORY_INIT(rovana_video_decoder_debug, "rovanavideodec", 0,
                                "Rovana's camera movie decoder");
        // Above libav's own decoders of these formats (primary), so decodebin picks this one;
        // below them when the user asks for theirs, still there for a system without them.
        const char* asked = std::getenv(kDecoderChoice);
        const bool libav = asked && std::strcmp(asked, "libav") == 0;
        if (libav)
            GST_INFO("%s=libav: gst-libav's decoders come first", kDecoderChoice);
        return gst_element_register(nullptr, kVideoDecoderFactory,
                                    libav ? GST_RANK_MARGINAL : GST_RANK_PRIMARY + 1,
                                    rovana_video_decoder_get_type());
    }();
    return registered;
}
