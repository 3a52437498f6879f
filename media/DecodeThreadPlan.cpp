// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/DecodeThreadPlan.h"

#include "media/PictureSize.h"

int DecodeThreads(VideoCodec codec, std::int64_t width, std::int64_t height) {
    return codec == VideoCodec::H264 && AtMostFullHd(width, height) ? 1 : 0;
}
