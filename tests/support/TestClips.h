// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Small movies made with ffmpeg for the adapter tests, once per test run, in a temporary
// folder that is removed at exit. Each is two seconds long unless its name says otherwise.
struct TestClip {
    const char* name;       // file name, its extension chosen like a camera's
    const char* ffmpegArgs; // input and codec arguments
    int width;              // 0 for audio only
    int height;
};

class TestClips {
public:
    // Makes the clip on first use; empty when ffmpeg could not make it.
    static std::string Path(const TestClip& clip);
    // The folder the clips live in.
    static const std::string& Folder();
    // A file or folder in the clip folder that is made by hand (broken inputs).
    static std::string Make(const std::string& name, const std::string& bytes);
    // A movie like a camera's (tens of seconds, tens of megabytes: more than the pipeline's
    // queues hold), made once and kept for later test programs in a folder of the machine's
    // temporary files, under a name that changes with its arguments. Empty when ffmpeg
    // could not make it.
    static std::string CameraMovie(const TestClip& clip);
    // The first 200 kB of a full-HD H.264 .MOV, as a camera leaves it when the power goes:
    // the index, written last, is missing. Empty when ffmpeg could not make the movie.
    static std::string CutShortMovie();
};
