// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The camera movie decoder beside gst-libav's decoders of the same clips: every picture the
// same, bit for bit, at the same time, in the same format and colours; handed on without a
// copy where the next element reads video metas, copied into the plain layout where not.
// What it does not cover goes to gst-libav's, and so does everything when the user asks.
#include "media/gst/VideoDecoder.h"

#include "tests/media/gst/DecoderClips.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
    GstClockTime pts = GST_CLOCK_TIME_NONE;
    std::string format;
    int width = 0, height = 0;
    GstVideoColorMatrix matrix = GST_VIDEO_COLOR_MATRIX_UNKNOWN;
    GstVideoColorRange range = GST_VIDEO_COLOR_RANGE_UNKNOWN;
    bool wrapped = false; // read-only memories in libavcodec's buffers
    // 64-bit FNV-1a of the visible rows of every plane, one after the other: a 4K picture's
    // 12 MB kept as 8 bytes.
    std::uint64_t checksum = 0;
};

struct Decoded {
    std::vector<Picture> pictures;
    bool error = false;
    bool ended = false;
};

std::uint64_t Fnv1a(std::uint64_t hash, const guint8* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    return hash;
}

Picture Read(GstSample* sample) {
    Picture picture;
    picture.checksum = 0xcbf29ce484222325ULL;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)))
        return picture;
    picture.pts = GST_BUFFER_PTS(buffer);
    picture.format = gst_video_format_to_string(GST_VIDEO_INFO_FORMAT(&info));
    picture.width = GST_VIDEO_INFO_WIDTH(&info);
    picture.height = GST_VIDEO_INFO_HEIGHT(&info);
    picture.matrix = info.colorimetry.matrix;
    picture.range = info.colorimetry.range;
    picture.wrapped = gst_buffer_n_memory(buffer) > 0 &&
                      GST_MEMORY_IS_READONLY(gst_buffer_peek_memory(buffer, 0)) &&
                      gst_buffer_get_video_meta(buffer) != nullptr;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return picture;
    for (guint plane = 0; plane < GST_VIDEO_FRAME_N_PLANES(&frame); ++plane) {
        gint components[GST_VIDEO_MAX_COMPONENTS];
        gst_video_format_info_component(info.finfo, plane, components);
        const int rows = GST_VIDEO_FRAME_COMP_HEIGHT(&frame, components[0]);
        const int rowBytes = GST_VIDEO_FRAME_COMP_WIDTH(&frame, components[0]) *
                             GST_VIDEO_FRAME_COMP_PSTRIDE(&frame, components[0]);
        const auto* data = static_cast<const guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, plane));
        for (int y = 0; y < rows; ++y)
            picture.checksum =
                Fnv1a(picture.checksum, data + std::size_t(y) * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, plane),
                      std::size_t(rowBytes));
    }
    gst_video_frame_unmap(&frame);
    return picture;
}

// Every picture of the clip through the named decoder, from the place an accurate seek asks
// for (0: the start). Each of `seeksWhilePlaying` seeks there again once three pictures came
// out, with more in flight, and what came before it is forgotten.
Decoded Decode(const std::string& clip, const std::string& decoder, bool readsMetas, GstClockTime from = 0,
               int seeksWhilePlaying = 0) {
    const std::string parser = IsH265(clip) ? "h265parse" : "h264parse";
    const std::string description = "filesrc location=\"" + clip + "\" ! qtdemux ! " + parser + " ! " +
                                    decoder + " ! appsink name=out sync=false max-buffers=4";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    Decoded decoded;
    if (error) {
        ADD_FAILURE() << description << ": " << error->message;
        g_error_free(error);
        decoded.error = true;
        return decoded;
    }
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    if (readsMetas)
        ReadVideoMetas(out);
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND);
    if (from > 0) {
        gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), from);
        gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND);
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    for (int seek = 0; seek < seeksWhilePlaying; ++seek) {
        for (int i = 0; i < 3; ++i)
            if (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), 10 * GST_SECOND))
                gst_sample_unref(sample);
        gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), from);
    }
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), 10 * GST_SECOND)) {
        decoded.pictures.push_back(Read(sample));
        gst_sample_unref(sample);
    }
    decoded.ended = gst_app_sink_is_eos(GST_APP_SINK(out));
    GstBus* bus = gst_element_get_bus(pipeline);
    if (GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
        decoded.error = true;
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(out);
    gst_object_unref(pipeline);
    return decoded;
}

// What decodebin made of a clip played to its end as fast as it goes.
struct Played {
    std::vector<std::string> decoders; // factory names of the video decoders it plugged
    int pictures = 0;
    bool ended = false;
};

Played PlayThroughDecodebin(const std::string& clip) {
    Played played;
    GstElement* pipeline = gst_parse_launch(
        ("filesrc location=\"" + clip + "\" ! decodebin ! fakesink name=out sync=false signal-handoffs=true")
            .c_str(),
        nullptr);
    if (!pipeline) {
        ADD_FAILURE() << "no pipeline for " << clip;
        return played;
    }
    std::atomic<int> pictures{0};
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_signal_connect(out, "handoff", G_CALLBACK(+[](GstElement*, GstBuffer*, GstPad*, gpointer counter) {
                         ++*static_cast<std::atomic<int>*>(counter);
                     }),
                     &pictures);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    played.ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        if (factory && gst_element_factory_list_is_type(factory, GST_ELEMENT_FACTORY_TYPE_DECODER |
                                                                     GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO))
            played.decoders.emplace_back(GST_OBJECT_NAME(factory));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    played.pictures = pictures;
    gst_object_unref(out);
    gst_object_unref(pipeline);
    return played;
}

using Names = std::vector<std::string>;

// libav's decoder as the reference, set to show what libavcodec itself (and ffmpeg) shows: no
// picture that refers to one it never had, such as the one shown just before an open GOP's
// key frame after a seek to it. gst-libav shows those by default, patched up from what is
// there; this decoder, like ffmpeg, leaves them out.
std::string Reference(const std::string& clip) {
    return LibavDecoder(clip) + " output-corrupt=false";
}

class VideoDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterVideoDecoder());
        s_folder = fs::temp_directory_path() / ("rovana-video-decoder-" + std::to_string(::getpid()));
        fs::create_directories(s_folder);
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

    // A one-second clip of ffmpeg's test pattern at 30 pictures a second, encoded as the
    // arguments say.
    static std::string Clip(const char* name, const char* size, const char* encoding) {
        return MakeDecoderClip(s_folder, {name, size, 30, "1", encoding});
    }

    static void ExpectSamePictures(const Decoded& ours, const Decoded& theirs, const std::string& what,
                                   GstVideoColorRange range = GST_VIDEO_COLOR_RANGE_UNKNOWN) {
        EXPECT_FALSE(ours.error) << what;
        EXPECT_TRUE(ours.ended) << what;
        ASSERT_FALSE(theirs.pictures.empty()) << what;
        ASSERT_EQ(ours.pictures.size(), theirs.pictures.size()) << what;
        for (std::size_t i = 0; i < ours.pictures.size(); ++i) {
            const Picture& a = ours.pictures[i];
            const Picture& b = theirs.pictures[i];
            EXPECT_EQ(a.pts, b.pts) << what << " picture " << i;
            EXPECT_EQ(a.format, b.format) << what << " picture " << i;
            EXPECT_EQ(a.width, b.width) << what;
            EXPECT_EQ(a.height, b.height) << what;
            EXPECT_EQ(a.matrix, b.matrix) << what;
            EXPECT_EQ(a.range, range == GST_VIDEO_COLOR_RANGE_UNKNOWN ? b.range : range) << what;
            ASSERT_EQ(a.checksum, b.checksum) << what << ": picture " << i << " differs";
        }
    }

    static inline fs::path s_folder;
};

TEST_F(VideoDecoderTest, EveryPictureMatchesLibavsWithAndWithoutVideoMetas) {
    for (const DecoderClip& c : kDecoderClips) {
        const std::string clip = MakeDecoderClip(s_folder, c);
        ASSERT_FALSE(clip.empty()) << "ffmpeg could not make " << c.name;
        const Decoded theirs = Decode(clip, Reference(clip), true);
        for (const bool readsMetas : {true, false}) {
            const std::string what =
                std::string(c.name) + (readsMetas ? " (video metas)" : " (plain layout)");
            const Decoded ours = Decode(clip, kVideoDecoderFactory, readsMetas);
            ExpectSamePictures(ours, theirs, what, c.range);
            ASSERT_FALSE(ours.pictures.empty());
            // Read-only pictures in libavcodec's buffers only for a reader of video metas.
            EXPECT_EQ(ours.pictures.front().wrapped, readsMetas) << what;
        }
    }
}

// The pictures before an accurate seek's place are decoded only as far as later ones need
// them: what comes out is what libav shows after the same seek, also where the seek lands on
// an open GOP's key frame, with a picture shown before it that refers across it (450 ms).
TEST_F(VideoDecoderTest, AccurateSeekLandsOnLibavsPictures) {
    const std::string clips[] = {
        Clip("seek-h264.mp4", "640x360", "-c:v libx264 -preset veryfast -bf 3 -g 30 -pix_fmt yuv420p -t 1"),
        MakeDecoderClip(s_folder, DecoderClipNamed("open-gop-h264.mp4")),
    };
    for (const std::string& clip : clips) {
        ASSERT_FALSE(clip.empty());
        for (const GstClockTime place : {GST_MSECOND * 450, GST_MSECOND * 500, GST_MSECOND * 810}) {
            const Decoded theirs = Decode(clip, Reference(clip), true, place);
            const Decoded ours = Decode(clip, kVideoDecoderFactory, true, place);
            ExpectSamePictures(ours, theirs,
                               clip + ": seek to " + std::to_string(place / GST_MSECOND) + " ms");
        }
    }
}

// Flushing seeks while pictures flow, and the decoder's threads are busy with pictures of
// their own (it decodes without the stream lock): after the last seek, the same pictures as
// libav's after one.
TEST_F(VideoDecoderTest, SeeksWhilePicturesFlowLandOnLibavsPictures) {
    for (const char* name : {"1080p60-h264.mp4", "4k-h265.mp4"}) {
        const std::string clip = MakeDecoderClip(s_folder, DecoderClipNamed(name));
        ASSERT_FALSE(clip.empty()) << "ffmpeg could not make " << name;
        const GstClockTime place = 200 * GST_MSECOND;
        const Decoded theirs = Decode(clip, Reference(clip), true, place);
        const Decoded ours = Decode(clip, kVideoDecoderFactory, true, place, 8);
        ExpectSamePictures(ours, theirs, std::string(name) + ": eight seeks while playing");
    }
}

// Decodebin picks this decoder for a camera's movie.
TEST_F(VideoDecoderTest, DecodebinChoosesIt) {
    const std::string clip =
        Clip("cropped-h264.mp4", "318x178", "-c:v libx264 -preset veryfast -pix_fmt yuv420p");
    ASSERT_FALSE(clip.empty());
    const Played played = PlayThroughDecodebin(clip);
    EXPECT_TRUE(played.ended);
    EXPECT_EQ(played.pictures, 30);
    EXPECT_EQ(played.decoders, Names{kVideoDecoderFactory});
}

// Streams it has no picture layout for are refused at caps: decodebin gives them to libav's
// decoder, and they play to their end.
TEST_F(VideoDecoderTest, WhatItDoesNotCoverGoesToLibav) {
    const struct {
        const char* name;
        const char* encoding;
    } cases[] = {
        {"high-444-10bit-h264.mp4", "-c:v libx264 -preset veryfast -pix_fmt yuv444p10le"},
        {"interlaced-h264.mp4", "-c:v libx264 -preset veryfast -flags +ildct+ilme -pix_fmt yuv420p"},
    };
    for (const auto& c : cases) {
        const std::string clip = Clip(c.name, "320x240", c.encoding);
        ASSERT_FALSE(clip.empty()) << "ffmpeg could not make " << c.name;
        const Played played = PlayThroughDecodebin(clip);
        EXPECT_TRUE(played.ended) << c.name;
        EXPECT_GT(played.pictures, 0) << c.name;
        EXPECT_EQ(played.decoders, Names{"avdec_h264"}) << c.name;
    }
}

// What the sink pad takes, as the parsers describe streams: every field the parser states
// must fit, and one it leaves out (a profile it does not know) is no reason to refuse.
TEST_F(VideoDecoderTest, SinkTakesTheStreamsItHasLayoutsFor) {
    const std::string h264 = "video/x-h264, stream-format=avc, alignment=au";
    const std::string h265 = "video/x-h265, stream-format=hvc1, alignment=au";
    const struct {
        std::string caps;
        bool taken;
    } cases[] = {
        {h264 + ", profile=high, coded-picture-structure=frame, chroma-format=4:2:0, "
                "bit-depth-luma=(uint)8, bit-depth-chroma=(uint)8",
         true},
        {h264, true},
        {h264 + ", profile=constrained-baseline", true},
        {h264 +
             ", profile=high-4:2:2, chroma-format=4:2:2, bit-depth-luma=(uint)10, bit-depth-chroma=(uint)10",
         true},
        {h264 + ", profile=high-4:4:4", false},
        {h264 + ", profile=cavlc-4:4:4-intra", false},
        {h264 + ", profile=multiview-high", false},
        {h264 + ", profile=high, coded-picture-structure=field", false},
        {h264 + ", profile=high, interlace-mode=mixed", false},
        {h264 + ", profile=high-10, bit-depth-luma=(uint)9, bit-depth-chroma=(uint)9", false},
        {h265 + ", profile=main, chroma-format=4:2:0, bit-depth-luma=(uint)8, bit-depth-chroma=(uint)8, "
                "interlace-mode=progressive",
         true},
        {h265, true},
        {h265 +
             ", profile=main-444-12, chroma-format=4:4:4, bit-depth-luma=(uint)12, bit-depth-chroma=(uint)12",
         true},
        {h265 + ", profile=monochrome, chroma-format=4:0:0, bit-depth-luma=(uint)8", true},
        {h265 + ", profile=monochrome-10, chroma-format=4:0:0, bit-depth-luma=(uint)10", false},
        {h265 + ", profile=main-444-10, chroma-format=4:0:0, bit-depth-luma=(uint)10", false},
        {h265 + ", profile=main-444-16-intra", false},
        {h265 + ", profile=screen-extended-main", false},
        {h265 + ", profile=main, interlace-mode=alternate", false},
    };
    GstElement* decoder = gst_element_factory_make(kVideoDecoderFactory, nullptr);
    ASSERT_NE(decoder, nullptr);
    GstPad* sink = gst_element_get_static_pad(decoder, "sink");
    for (const auto& c : cases) {
        GstCaps* caps = gst_caps_from_string(c.caps.c_str());
        ASSERT_NE(caps, nullptr) << c.caps;
        EXPECT_EQ(bool(gst_pad_query_accept_caps(sink, caps)), c.taken) << c.caps;
        gst_caps_unref(caps);
    }
    gst_object_unref(sink);
    gst_object_unref(decoder);
}

// ROVANA_DECODER=libav puts libav's decoder first. The rank is read once a process, when the
// factory is made, so the check runs in a fresh copy of this program with the variable set.
TEST_F(VideoDecoderTest, LibavDecodesWhenTheUserAsks) {
    const std::string clip =
        Clip("cropped-h264.mp4", "318x178", "-c:v libx264 -preset veryfast -pix_fmt yuv420p");
    ASSERT_FALSE(clip.empty());
    if (const char* asked = std::getenv(kDecoderChoice); asked && std::string(asked) == "libav") {
        const Played played = PlayThroughDecodebin(clip);
        EXPECT_TRUE(played.ended);
        EXPECT_EQ(played.decoders, Names{"avdec_h264"});
        return;
    }
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string command = std::string(kDecoderChoice) + "=libav \"" +
                                fs::read_symlink("/proc/self/exe").string() +
                                "\" --gtest_filter=" + self->test_suite_name() + "." + self->name();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// A movie whose pictures are partly noise, its boxes whole (as a failing card leaves them),
// plays to its end.
TEST_F(VideoDecoderTest, NoisyPicturesPlayToTheEnd) {
    const std::string clip =
        Clip("noisy-source-h264.mp4", "640x360", "-c:v libx264 -preset veryfast -pix_fmt yuv420p");
    ASSERT_FALSE(clip.empty());
    const fs::path noisy = s_folder / "noisy-h264.mp4";
    // The same file with one byte in every three hundred of its media data overwritten, the
    // boxes around it left alone.
    std::FILE* in = std::fopen(clip.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::vector<unsigned char> bytes(fs::file_size(clip));
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
    std::fclose(in);
    const std::string data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t mdat = data.find("mdat");
    ASSERT_NE(mdat, std::string::npos);
    const std::size_t mdatSize = (std::size_t(bytes[mdat - 4]) << 24) | (std::size_t(bytes[mdat - 3]) << 16) |
                                 (std::size_t(bytes[mdat - 2]) << 8) | bytes[mdat - 1];
    std::mt19937 random(7);
    for (std::size_t at = mdat + 4 + 64; at + 8 < mdat - 4 + mdatSize && at < bytes.size(); at += 300)
        bytes[at] = static_cast<unsigned char>(random());
    std::FILE* out = std::fopen(noisy.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);

    const Decoded ours = Decode(noisy.string(), kVideoDecoderFactory, true);
    EXPECT_TRUE(ours.ended);
    EXPECT_FALSE(ours.pictures.empty());
}

} // namespace
