// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Camera-like movies made with ffmpeg for the repair tests, and copies of them cut short
// inside their media data as a power loss leaves them.

struct CameraClip {
    const char* name; // file name, extension included
    const char* ffmpegArgs;
    bool gpsBlocks = false; // GPS blocks put in the media data afterwards
};

extern const CameraClip kH264PcmMov;     // H.264 Main, no B-frames, PCM, MOV
extern const CameraClip kH264BFramesAac; // H.264 High with B-frames, AAC, MP4
extern const CameraClip kH265Aac;        // H.265 (with B-frames), AAC, MP4
extern const CameraClip kH264AacGps;     // H.264 and AAC in MOV with GPS blocks in the data

struct ProbedPacket {
    int stream = 0; // 0 video, 1 audio
    std::int64_t pts = 0;
    std::int64_t size = 0;
    std::int64_t pos = 0;
    bool key = false;
};

namespace RepairClips {

// A fresh folder for one test's files, removed at exit.
std::string NewFolder(const std::string& name);
// The whole clip in folder (made once per folder).
std::string Whole(const CameraClip& clip, const std::string& folder);
// The first bytes of a file, copied to a new file.
std::string CutCopy(const std::string& whole, std::uint64_t bytes, const std::string& path);
// ffprobe's packets of a movie, in file order; empty when it cannot be read.
std::vector<ProbedPacket> Packets(const std::string& path);
// A command's standard output; status gets its exit status.
std::string Run(const std::string& command, int* status = nullptr);
std::string Quote(const std::string& text);
std::string ReadFile(const std::string& path);

} // namespace RepairClips
