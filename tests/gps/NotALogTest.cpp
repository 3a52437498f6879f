// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Movies and other binary files named like the camera's log are not read as one; a log
// with a few odd bytes, or ending in the zeros of a power loss, still is.
#include "gps/GpsLog.h"
#include "gps/GpsSource.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string kLine = "01.02.15 10:20:30 A 22.533333,N,114.050000,E\r\n";

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Bytes with no NUL that look like compressed video.
std::string NoisyBytes(std::size_t n) {
    std::string out;
    std::uint32_t x = 12345;
    while (out.size() < n) {
        x = x * 1664525u + 1013904223u;
        const char c = char(x >> 24);
        if (c != '\0')
            out += c;
    }
    return out;
}

std::string TsPackets(int n) {
    std::string packet = std::string("G\x41\x00\x10", 4) + std::string(184, '\xff');
    return Repeat(packet, n);
}

struct Case {
    const char* name;
    std::string bytes;
    bool isLog;
    int records;
};

} // namespace

TEST(NotALogTest, BinaryFilesAreNoLogAndLogsWithOddBytesStillAre) {
    const std::string mp4 = std::string("\0\0\0\x18"
                                        "ftypisom\0\0\x02\0isomiso2",
                                        24) +
                            std::string("\0\0\0\x08"
                                        "free",
                                        8) +
                            NoisyBytes(8000);
    const std::vector<Case> cases = {
        {"an MP4 movie", mp4, false, 0},
        {"a transport stream", TsPackets(100), false, 0},
        {"video bytes without a single NUL", NoisyBytes(20000), false, 0},
        {"a log that begins with zeros", std::string(16, '\0') + Repeat(kLine, 3), false, 0},
        {"a log cut short by a power loss", Repeat(kLine, 3) + std::string(2000, '\0'), true, 4},
        {"a log in UTF-8 with a byte order mark and a note",
         "\xEF\xBB\xBF" + kLine + "# \xE8\xA1\x8C\xE8\xBD\xA6\xE8\xAE\xB0\xE5\xBD\x95\r\n" + kLine, true, 3},
        {"a log with a stray control byte", kLine + "\x01" + kLine, true, 2},
        {"a log whose binary garbage starts past the first bytes read", Repeat(kLine, 200) + TsPackets(10),
         true, 201},
        {"an empty log", "", true, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("GPS0001.txt", c.bytes);
        CGpsTrack track;
        const GpsLogStatus status = LoadGpsLog(track, path);
        EXPECT_EQ(status.outcome, c.isLog ? GpsLogStatus::kLoaded : GpsLogStatus::kNotALog);
        EXPECT_EQ(track.count, c.records);
        if (!c.isLog) {
            EXPECT_EQ(track.records, nullptr);
        }
    }
}

TEST(NotALogTest, AMovieNamedLikeItsOwnLogIsNotReadAsOne) {
    // The name keeps its extension as the log's, so the movie and its log are one file.
    TempDir dir;
    const std::string movie = dir.Write("E/DCIM/clip.ts", TsPackets(200));
    CGpsTrack track;
    EXPECT_EQ(LoadMovieGps(track, movie).kind, GpsSourceKind::kNone);
    EXPECT_TRUE(track.IsEmpty());
    // Another movie with that name as its log: still no log.
    dir.Write("E/GPS/clip.ts", TsPackets(200));
    const std::string other = dir.Write("E/DCIM/100MEDIA/clip.ts", TsPackets(200));
    EXPECT_NE(LocateGpsLog(other), other);
    EXPECT_EQ(LoadMovieGps(track, other).kind, GpsSourceKind::kNone);
    EXPECT_TRUE(track.IsEmpty());
}
