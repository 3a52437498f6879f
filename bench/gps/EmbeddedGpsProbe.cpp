// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loads one movie's track the way the player does, for bench/gps/compare-embedded-with-exiftool.py:
//   probe_embedded_gps MOVIE
// prints "source KIND fixes N seconds S rchar R read_bytes B size Z": the wall time of the
// load and what it read, from /proc/self/io around it.
#include "gps/GpsSource.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

struct Io {
    long long rchar = 0, readBytes = 0;
};

Io ReadIo() {
    Io io;
    std::ifstream in("/proc/self/io");
    std::string key;
    long long value;
    while (in >> key >> value) {
        if (key == "rchar:")
            io.rchar = value;
        else if (key == "read_bytes:")
            io.readBytes = value;
    }
    return io;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: probe_embedded_gps MOVIE\n");
        return 2;
    }
    struct stat info {};
    ::stat(argv[1], &info);
    const Io before = ReadIo();
    const auto start = std::chrono::steady_clock::now();
    CGpsTrack track;
    const GpsSource source = LoadMovieGps(track, argv[1]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Io after = ReadIo();
    std::printf("source %s fixes %d seconds %.6f rchar %lld read_bytes %lld size %lld\n",
                GpsSourceName(source.kind), track.count, seconds, after.rchar - before.rchar,
                after.readBytes - before.readBytes, (long long)info.st_size);
    return source.kind == GpsSourceKind::kNone;
}
