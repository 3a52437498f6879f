// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window scaler against GStreamer's own videoscale ! videoconvert on the same test
// pictures: same size, same colours, for every kind of picture a decoder hands over; and a
// scaler that follows its window from size to size.
#include "media/gst/WindowScaler.h"

#include <gst/app/gstappsink.h>
#include <gst/check/gstharness.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<guint8> bgrx; // rows of width * 4 bytes
};

constexpr char kBars[] = "pattern=smpte";

// A BGRx picture's rows, without their padding.
Picture ReadBgrx(GstCaps* caps, GstBuffer* buffer) {
    Picture picture;
    GstVideoInfo info;
    GstVideoFrame frame;
    if (!caps || !gst_video_info_from_caps(&info, caps) ||
        !gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return picture;
    picture.width = GST_VIDEO_FRAME_WIDTH(&frame);
    picture.height = GST_VIDEO_FRAME_HEIGHT(&frame);
    const auto* data = static_cast<const guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    for (int y = 0; y < picture.height; ++y) {
        const guint8* row = data + std::size_t(y) * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        picture.bgrx.insert(picture.bgrx.end(), row, row + picture.width * 4);
    }
    gst_video_frame_unmap(&frame);
    return picture;
}

// One frame of the test pattern in the given caps, through the given elements, as BGRx of
// the given size.
Picture Render(const std::string& pattern, const std::string& source, const std::string& through, int width,
               int height) {
    const std::string description = "videotestsrc num-buffers=1 " + pattern + " ! " + source + " ! " +
                                    through + " ! video/x-raw,format=BGRx,width=" + std::to_string(width) +
                                    ",height=" + std::to_string(height) + " ! appsink name=out";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (error) {
        ADD_FAILURE() << description << ": " << error->message;
        g_error_free(error);
        return {};
    }
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    Picture picture;
    if (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), 10 * GST_SECOND)) {
        picture = ReadBgrx(gst_sample_get_caps(sample), gst_sample_get_buffer(sample));
        gst_sample_unref(sample);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(out);
    gst_object_unref(pipeline);
    return picture;
}

// The largest difference of one colour channel between the two pictures, in levels of 255.
int LargestDifference(const Picture& a, const Picture& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.bgrx.size() && i < b.bgrx.size(); ++i)
        if (i % 4 != 3) // the unused byte
            worst = std::max(worst, std::abs(int(a.bgrx[i]) - int(b.bgrx[i])));
    return worst;
}

// The mean difference of the colour channels, in levels of 255.
double MeanDifference(const Picture& a, const Picture& b) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.bgrx.size() && i < b.bgrx.size(); ++i)
        if (i % 4 != 3) {
            sum += std::abs(int(a.bgrx[i]) - int(b.bgrx[i]));
            ++count;
        }
    return count ? sum / double(count) : 1e9;
}

class WindowScalerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(RegisterWindowScaler());
    }
};

struct Case {
    const char* what;
    const char* source; // the decoder's picture
    int width, height;  // the window's
};

// The colours and the picture's place come out as GStreamer's own pair makes them.
TEST_F(WindowScalerTest, ScalesAndConvertsLikeVideoscaleAndVideoconvert) {
    const Case cases[] = {
        {"HD I420, BT.709, down to the window",
         "video/x-raw,format=I420,width=1280,height=720,colorimetry=bt709", 580, 360},
        {"SD I420, BT.601", "video/x-raw,format=I420,width=640,height=480,colorimetry=bt601", 580, 360},
        {"full range BT.601", "video/x-raw,format=I420,width=640,height=480,colorimetry=1:4:0:0", 580, 360},
        {"YV12: V before U", "video/x-raw,format=YV12,width=640,height=480,colorimetry=bt601", 580, 360},
        {"NV12", "video/x-raw,format=NV12,width=1920,height=1080,colorimetry=bt709", 580, 360},
        {"4:2:2 planar", "video/x-raw,format=Y42B,width=1280,height=720,colorimetry=bt709", 580, 360},
        {"4:2:2 packed", "video/x-raw,format=YUY2,width=1280,height=720,colorimetry=bt709", 580, 360},
        {"10-bit BT.2020", "video/x-raw,format=I420_10LE,width=1920,height=1080,colorimetry=bt2020", 580,
         360},
        {"RGB in", "video/x-raw,format=BGRx,width=1280,height=720", 580, 360},
        {"odd sizes", "video/x-raw,format=I420,width=1279,height=719,colorimetry=bt709", 581, 361},
        // Pictures at least twice the window's size are halved first.
        {"4K, halved twice", "video/x-raw,format=I420,width=3840,height=2160,colorimetry=bt709", 580, 360},
        {"odd sizes, halved", "video/x-raw,format=I420,width=1283,height=723,colorimetry=bt709", 581, 361},
        {"4:1:1 planar, halved", "video/x-raw,format=Y41B,width=1920,height=1080,colorimetry=bt709", 580,
         360},
        {"up to full screen", "video/x-raw,format=I420,width=1280,height=720,colorimetry=bt709", 1920, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Flat colours show the colour matrix, the range and the chroma planes' order, with
        // nothing for the two filters to differ on. The two round differently by a few
        // levels; a wrong matrix or range is off by 15 to 30.
        for (const char* colour : {"0xffe01010", "0xff20c040", "0xff3060c0", "0xffd0a080"}) {
            SCOPED_TRACE(colour);
            const std::string flat = std::string("pattern=solid-color foreground-color=") + colour;
            const Picture ours = Render(flat, c.source, kWindowScalerFactory, c.width, c.height);
            const Picture theirs = Render(flat, c.source, "videoscale ! videoconvert", c.width, c.height);
            ASSERT_EQ(ours.width, c.width);
            ASSERT_EQ(ours.height, c.height);
            ASSERT_EQ(theirs.bgrx.size(), ours.bgrx.size());
            EXPECT_LE(LargestDifference(ours, theirs), 6);
        }
        // The bars show the picture's place and layout; the filters differ a little at their
        // edges, a misread stride or plane by tens of levels everywhere.
        const Picture ours = Render(kBars, c.source, kWindowScalerFactory, c.width, c.height);
        const Picture theirs = Render(kBars, c.source, "videoscale ! videoconvert", c.width, c.height);
        EXPECT_LT(MeanDifference(ours, theirs), 6.0);
    }
}

// A picture already of the window's size and format goes through untouched.
TEST_F(WindowScalerTest, PassesAPictureOfTheWindowsSizeThrough) {
    const char* source = "video/x-raw,format=BGRx,width=580,height=360";
    const Picture through = Render(kBars, source, kWindowScalerFactory, 580, 360);
    const Picture direct = Render(kBars, source, "identity", 580, 360);
    ASSERT_FALSE(direct.bgrx.empty());
    EXPECT_EQ(through.bgrx, direct.bgrx);
}

// The next picture the scaler makes of a full-HD picture with detail everywhere, once its
// sink takes only width x height (as ximagesink takes only its window's size) and has said
// so with a reconfigure event (as the video window does when it is resized); BGRx rows.
Picture Next(GstHarness* harness, int width, int height) {
    static const std::vector<guint8> detail = [] {
        std::vector<guint8> bytes(1920 * 1080 * 3 / 2);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = guint8(i * 7 + i / 1920 * 3);
        return bytes;
    }();
    gst_harness_set_sink_caps_str(harness, ("video/x-raw,format=BGRx,width=" + std::to_string(width) +
                                            ",height=" + std::to_string(height))
                                               .c_str());
    gst_harness_push_upstream_event(harness, gst_event_new_reconfigure());
    Picture picture;
    if (gst_harness_push(harness, gst_buffer_new_memdup(detail.data(), detail.size())) != GST_FLOW_OK)
        return picture;
    GstBuffer* out = gst_harness_pull(harness);
    GstCaps* caps = gst_pad_get_current_caps(harness->sinkpad);
    picture = ReadBgrx(caps, out);
    if (caps)
        gst_caps_unref(caps);
    gst_buffer_unref(out);
    return picture;
}

GstHarness* FullHdScaler() {
    GstHarness* harness = gst_harness_new(kWindowScalerFactory);
    gst_harness_set_src_caps_str(
        harness, "video/x-raw,format=I420,width=1920,height=1080,framerate=25/1,colorimetry=bt709");
    return harness;
}

// The window resized, full screen and back: each next picture has the window's new size and
// is the very picture a scaler made for that size draws, whether the picture is halved
// first for it or not.
TEST_F(WindowScalerTest, FollowsItsWindowFromSizeToSize) {
    const struct {
        int width, height;
    } windows[] = {{580, 360}, {1280, 1024}, {320, 240}, {1920, 1080}, {1281, 721}, {580, 360}};
    GstHarness* resized = FullHdScaler();
    for (const auto& window : windows) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        const Picture picture = Next(resized, window.width, window.height);
        EXPECT_EQ(picture.width, window.width);
        EXPECT_EQ(picture.height, window.height);
        GstHarness* fresh = FullHdScaler();
        const Picture expected = Next(fresh, window.width, window.height);
        gst_harness_teardown(fresh);
        ASSERT_FALSE(expected.bgrx.empty());
        EXPECT_TRUE(picture.bgrx == expected.bgrx);
    }
    gst_harness_teardown(resized);
}

} // namespace
