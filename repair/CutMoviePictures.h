// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/ByteSource.h"
#include "repair/NalSyntax.h"

#include <cstdint>
#include <optional>
#include <string>

// What a cut movie's own data says about its pictures, before any reference is believed: a
// camera writes the sequence parameter set in front of every key frame, and that set gives
// the codec and the frame's size.

struct CutMoviePictures {
    VideoCodec codec = VideoCodec::kH264;
    SequenceFields frame;
};

// "1920x1080 H.264": the size shown, and the codec.
std::string DescribePictures(VideoCodec codec, const SequenceFields& frame);

// The first sequence parameter set in [begin, end) of the media data (only its first bytes
// are looked at), with a parameter set of pictures after it; nullopt when there is none, as
// in a movie whose sets are only in its index.
std::optional<CutMoviePictures> FindCutMoviePictures(const CByteSource& source, std::uint64_t begin,
                                                     std::uint64_t end);
