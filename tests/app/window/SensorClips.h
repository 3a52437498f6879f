// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Movies of one drive as a camera with a G-sensor leaves them: a real movie made by ffmpeg,
// with the camera's 'gps0' box (a fix a second) and 'gsen' box (three signed bytes in
// sixteenths of a g per reading) after its moov.
namespace sensor_clips {

inline std::string Le(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

inline std::string F64(double value) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return Le(bits, 8);
}

inline std::string Box(const char* type, const std::string& payload) {
    std::string size = Le(std::uint32_t(payload.size() + 8), 4);
    return std::string{size[3], size[2], size[1], size[0]} + type + payload;
}

// DDDmm.mmmm of degrees.
inline double DegreeMinutes(double degrees) {
    const double whole = std::floor(degrees);
    return whole * 100 + (degrees - whole) * 60;
}

// One fix of the drive: trip second t from 09:30:00 on 14 May 2026 (UTC).
inline std::string Gps0Record(int t, double speedKmh) {
    const int s = 9 * 3600 + 30 * 60 + t;
    std::string r = F64(DegreeMinutes(22.53 + t * 1e-4)) + F64(DegreeMinutes(114.05 + t * 5e-5));
    r += Le(12, 4) + Le(std::uint32_t(std::lround(speedKmh)), 2);
    r += std::string{char(26), char(5), char(14), char(s / 3600), char(s / 60 % 60), char(s % 60)};
    r += std::string{char(45), char(1), char(1), char(0)};
    return r;
}

struct Reading {
    int x, y, z; // sixteenths of a g
};

// Movies dir/CLIPn.MP4 of `seconds` each, fixes one a second; the speed and the reading
// at each trip second from the functions. The paths in order; empty when ffmpeg failed.
inline std::vector<std::string> MakeDrive(const TempDir& dir, int clips, int seconds,
                                          const std::function<double(int t)>& speed,
                                          const std::function<Reading(int t)>& reading) {
    std::vector<std::string> paths;
    const std::string base = (dir.path() / "base.mp4").string();
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=320x240:rate=10:"
        "duration=" +
        std::to_string(seconds) + " -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 10 -f mp4 '" + base +
        "'";
    if (std::system(command.c_str()) != 0)
        return {};
    const std::string movie = ReadFileBytes(base);
    std::filesystem::remove(base);
    for (int c = 0; c < clips; ++c) {
        std::string gps0, gsen;
        for (int i = 0; i < seconds; ++i) {
            const int t = c * seconds + i;
            gps0 += Gps0Record(t, speed(t));
            const Reading g = reading(t);
            gsen += std::string{char(std::int8_t(g.x)), char(std::int8_t(g.y)), char(std::int8_t(g.z))};
        }
        paths.push_back(dir.Write("CLIP" + std::to_string(c + 1) + ".MP4",
                                  movie + Box("gps0", gps0) + Box("gsen", gsen)));
    }
    return paths;
}

} // namespace sensor_clips
