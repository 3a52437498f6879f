// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/DecodeThreadPlan.h"

#include <gtest/gtest.h>

namespace {

// One expectation: a codec, a picture size, a frame rate given as the fraction rateNum/rateDen,
// and the thread count DecodeThreads must return for them.
struct Case {
    const char* what;
    VideoCodec codec;
    int width, height, rateNum, rateDen;
    int threads; // 0: libavcodec's choice
};

TEST(DecodeThreadPlanTest, OneThreadForH264UpToFullHdAtThirtyPicturesASecond) {
    // The rows pin the edge in pixels a second. At 3002/100, 1920x1080 is about 62.2 million and
    // expects one thread; at 31 it is about 64.3 million and expects libavcodec's choice. A rate
    // of 0/1 or 30/0 still gives one thread at 1080p but not at 1440p, and every H.265 row expects
    // libavcodec's choice.
    const Case cases[] = {
        {"720p30 H.264", VideoCodec::H264, 1280, 720, 30, 1, 1},
        {"1080p30 H.264", VideoCodec::H264, 1920, 1080, 30, 1, 1},
        {"1080p30 H.264 in whole macroblocks", VideoCodec::H264, 1920, 1088, 30, 1, 1},
        {"1080p at 29.97", VideoCodec::H264, 1920, 1080, 30000, 1001, 1},
        {"1080p at a container's 30.02", VideoCodec::H264, 1920, 1080, 3002, 100, 1},
        {"1080p at a rate the stream leaves open", VideoCodec::H264, 1920, 1080, 0, 1, 1},
        {"1080p at a broken rate", VideoCodec::H264, 1920, 1080, 30, 0, 1},
        {"720p60 H.264, fewer pixels a second than 1080p30", VideoCodec::H264, 1280, 720, 60, 1, 1},
        {"1080p60 H.264", VideoCodec::H264, 1920, 1080, 60, 1, 0},
        {"1080p at 59.94", VideoCodec::H264, 1920, 1080, 60000, 1001, 0},
        {"1080p at 31", VideoCodec::H264, 1920, 1080, 31, 1, 0},
        {"1440p30 H.264", VideoCodec::H264, 2560, 1440, 30, 1, 0},
        {"1440p at a rate left open", VideoCodec::H264, 2560, 1440, 0, 1, 0},
        {"4K H.264 at 15", VideoCodec::H264, 3840, 2160, 15, 1, 0},
        {"H.265 even small and slow", VideoCodec::H265, 640, 360, 15, 1, 0},
        {"1080p30 H.265", VideoCodec::H265, 1920, 1080, 30, 1, 0},
        {"absurd sizes and rates do not overflow", VideoCodec::H264, 2147483647, 2147483647, 2147483647, 1,
         0},
    };
    // Each row's what is streamed into its failure message so a failing case is named.
    for (const Case& c : cases)
        EXPECT_EQ(DecodeThreads(c.codec, c.width, c.height, c.rateNum, c.rateDen), c.threads) << c.what;
}

} // namespace
