// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gst/video/video.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The clips the camera movie decoder is held against gst-libav's on: every picture compared in
// its test, the CPU each takes timed in its benchmark. Each is ffmpeg's test pattern, made
// once in a folder of the caller's.
struct DecoderClip {
    const char* name; // "h265" in it for H.265
    const char* size;
    int rate;
    const char* seconds;
    const char* encoding;
    // Where it is not libav's: gst-libav describes a full-range stream's colours only in part,
    // and GStreamer then reads them as the limited range's defaults.
    GstVideoColorRange range = GST_VIDEO_COLOR_RANGE_UNKNOWN;
};

// What cameras record, and the odd cases a decoder gets wrong: pictures reordered and not, an
// open GOP (a key frame every 14 pictures, mid-way through a run of B pictures, so that those
// shown before it are decoded after it and refer across it), a size cropped from whole macroblocks,
// full range, 4:2:2, a picture rate that takes more than one thread, 4K, and H.265 at 8, 10
// and 12 bits.
inline const DecoderClip kDecoderClips[] = {
    {"bframes-bt709-h264.mp4", "640x360", 30, "1",
     "-c:v libx264 -preset veryfast -bf 3 -pix_fmt yuv420p -colorspace bt709 -color_primaries bt709 "
     "-color_trc bt709"},
    {"no-bframes-h264.mp4", "640x360", 30, "1", "-c:v libx264 -preset veryfast -bf 0 -pix_fmt yuv420p"},
    {"open-gop-h264.mp4", "640x360", 30, "1",
     "-c:v libx264 -preset veryfast -bf 3 -x264-params "
     "open-gop=1:keyint=14:min-keyint=14:scenecut=0:b-adapt=0 "
     "-pix_fmt yuv420p"},
    {"cropped-h264.mp4", "318x178", 30, "1", "-c:v libx264 -preset veryfast -pix_fmt yuv420p"},
    {"full-range-h264.mp4", "320x240", 30, "1", "-c:v libx264 -preset veryfast -pix_fmt yuvj420p",
     GST_VIDEO_COLOR_RANGE_0_255},
    {"yuv422-h264.mp4", "320x240", 30, "1", "-c:v libx264 -preset veryfast -pix_fmt yuv422p"},
    {"1080p60-h264.mp4", "1920x1080", 60, "1", "-c:v libx264 -preset veryfast -pix_fmt yuv420p"},
    {"plain-h265.mp4", "352x288", 30, "1",
     "-c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p"},
    {"10bit-h265.mp4", "352x288", 30, "1",
     "-c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p10le"},
    {"12bit-h265.mp4", "352x288", 30, "1",
     "-c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p12le"},
    {"4k-h265.mp4", "3840x2160", 30, "0.5",
     "-c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p"},
};

inline const DecoderClip& DecoderClipNamed(const std::string& name) {
    for (const DecoderClip& clip : kDecoderClips)
        if (name == clip.name)
            return clip;
    return kDecoderClips[0];
}

inline bool IsH265(const std::string& clip) {
    return clip.find("h265") != std::string::npos;
}

// gst-libav's decoder of the clip's format, the reference.
inline std::string LibavDecoder(const std::string& clip) {
    return IsH265(clip) ? "avdec_h265" : "avdec_h264";
}

// The clip in the folder, made on first use; empty when ffmpeg could not make it.
inline std::string MakeDecoderClip(const std::filesystem::path& folder, const DecoderClip& clip) {
    const std::filesystem::path path = folder / clip.name;
    if (!std::filesystem::exists(path)) {
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + std::string(clip.size) +
            ":rate=" + std::to_string(clip.rate) + ":duration=" + clip.seconds + " " + clip.encoding + " \"" +
            path.string() + "\"";
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return path.string();
}

// Adds the video meta to the sink's answer to the allocation query: the sink then reads
// pictures in any layout, as the player's window scaler does.
inline void ReadVideoMetas(GstElement* sink) {
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM,
        [](GstPad*, GstPadProbeInfo* info, gpointer) {
            GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
            if (GST_QUERY_TYPE(query) == GST_QUERY_ALLOCATION)
                gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
            return GST_PAD_PROBE_OK;
        },
        nullptr, nullptr);
    gst_object_unref(pad);
}
