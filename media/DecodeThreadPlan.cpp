// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/DecodeThreadPlan.h"

int DecodeThreads(VideoCodec codec, std::int64_t width, std::int64_t height, int rateNum, int rateDen) {
    if (codec != VideoCodec::H264)
        return 0;
    if (rateNum <= 0 || rateDen <= 0) {
        rateNum = 30;
        rateDen = 1;
    }
    // width x height x rateNum / rateDen against the limit, multiplied out so that the division
    // does not round; in double, exact for every real picture and rate, and no overflow for a
    // stream that states absurd ones.
    return double(width) * double(height) * rateNum <= double(kOneThreadPixelRate) * rateDen ? 1 : 0;
}
