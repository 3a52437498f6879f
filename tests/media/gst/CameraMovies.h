// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/TestClips.h"

// Movies as cameras write them: long and large enough to fill the pipeline's queues, with
// sound, and a picture that changes with every frame (ffmpeg's testsrc2, with grain so the
// encoder spends a camera's bit rate on it). Made once per machine (TestClips::CameraMovie).
namespace camera_movies {

#define ROVANA_CAMERA_GRAIN "-vf noise=alls=12:allf=t "

// 30 s of full HD at 30 frames a second, H.264 and AAC: about 32 MB.
inline const TestClip kFullHdH264Aac{
    "camera_1080p30_h264_aac.MOV",
    "-f lavfi -i testsrc2=size=1920x1080:rate=30:duration=30 "
    "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=30 " ROVANA_CAMERA_GRAIN
    "-c:v libx264 -preset ultrafast -b:v 8M -maxrate 8M -bufsize 8M -g 30 -pix_fmt yuv420p "
    "-c:a aac -b:a 128k -shortest",
    1920, 1080};

// 30 s of 720p H.264 with PCM sound, as older cameras write: about 27 MB.
inline const TestClip kHdH264Pcm{
    "camera_720p30_h264_pcm.MOV",
    "-f lavfi -i testsrc2=size=1280x720:rate=30:duration=30 "
    "-f lavfi -i sine=frequency=660:sample_rate=48000:duration=30 " ROVANA_CAMERA_GRAIN
    "-c:v libx264 -preset ultrafast -b:v 5M -maxrate 5M -bufsize 5M -g 30 -pix_fmt yuv420p "
    "-c:a pcm_s16le -ac 2 -shortest",
    1280, 720};

// 4K H.265 with AAC. Kept to 8 s: encoding 4K costs the machine minutes a second of movie,
// and a 12 MB picture fills the queues in a few frames all the same.
inline const TestClip kUhdH265Aac{
    "camera_2160p30_h265_aac.mp4",
    "-f lavfi -i testsrc2=size=3840x2160:rate=30:duration=8 "
    "-f lavfi -i sine=frequency=550:sample_rate=48000:duration=8 "
    "-c:v libx265 -preset ultrafast -x265-params log-level=error -b:v 20M -g 30 -pix_fmt yuv420p "
    "-tag:v hvc1 -c:a aac -b:a 128k -shortest",
    3840, 2160};

#undef ROVANA_CAMERA_GRAIN

} // namespace camera_movies
