// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// LigoGPS's trailer after a real movie's moov: its plain records, an encrypted directory
// before them or alone, and trailers that point where they should not.
#include "gps/mp4/LigoGpsTrailer.h"

#include "gps/GpsSource.h"
#include "mp4/ByteSource.h"
#include "tests/gps/Mp4Fixture.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

// Every record's time below is this instant plus its second on the same clock.
const double kStart = 1785756893; // 2026-08-03 11:34:53 on the camera's clock

std::string RecordText(int second, const char* latitude = "N:48.100000",
                       const char* longitude = "W:002.100000", const char* speed = "19.0") {
    char text[128];
    // The seconds field is 53 + second, so seconds 0 to 6 stay valid; the defaults give 48.1 N,
    // 2.1 W and 19.0 km/h, which the checks of every fix rely on.
    std::snprintf(text, sizeof text,
                  "2026/08/03 11:34:%02d %s %s %s km/h x: y: z: A:212.0 H: M:", 53 + second, latitude,
                  longitude, speed);
    return text;
}

// One trailer to build; `records` are texts, and `plain` false leaves out the plain directory with
// its count and records.
struct Trailer {
    std::vector<std::string> records;
    std::string encrypted = {};  // an encrypted directory before the plain one
    bool plain = true;           // the plain directory is there
    std::int64_t countDelta = 0; // the count claims this many more records than there are
};

// The trailer as the camera appends it: from "****" to "####" and the distance back to it.
std::string TrailerBytes(const Trailer& t) {
    // "****" and two 32-bit words head the trailer, then the encrypted bytes exactly as given.
    std::string out = "****" + U32Be(1) + U32Be(0) + t.encrypted;
    if (t.plain) {
        // A 20-byte tag, then the count: records plus countDelta, cut to 32 bits.
        out += "SKIPLIGOGPSINFO     " + U32Be(std::uint32_t(std::int64_t(t.records.size()) + t.countDelta));
        for (std::size_t i = 0; i < t.records.size(); ++i) {
            std::string text = t.records[i];
            // Each record is a 4-byte index and its text padded with zero bytes or cut to 128, 132
            // bytes in all.
            text.resize(128, '\0');
            out += U32Be(std::uint32_t(i)) + text;
        }
    }
    // The distance runs from "****" to the file's end: three records give out = 12 + 24 + 3 × 132
    // = 432 bytes, so a distance of 440.
    return out + "####" + U32Be(std::uint32_t(out.size() + 8));
}

std::string WithDistance(std::string movie, std::uint32_t distance) {
    // Rewrites the final four bytes, the distance, without changing the length.
    movie.replace(movie.size() - 4, 4, U32Be(distance));
    return movie;
}

struct LigoCase {
    const char* name;
    std::function<std::string()> build;
    std::vector<int> seconds; // the fixes' seconds after kStart
    GpsSourceKind kind;
    const char* problem;
};

} // namespace

TEST(LigoGpsTrailerTest, TheTrailerGivesItsPlainRecords) {
    const std::vector<std::string> three = {RecordText(0), RecordText(1), RecordText(2)};
    const std::string plain = BaseMovie() + TrailerBytes({three});
    // The distance cases point before the file, as far as 32 bits go, at "####" itself, and where
    // no "****" stands; the last drops three bytes of the distance; each must give no source.
    const std::vector<LigoCase> cases = {
        {"the plain directory", [&] { return plain; }, {0, 1, 2}, GpsSourceKind::kLigoGps, ""},
        {"an encrypted directory before it",
         [&] {
             return BaseMovie() + TrailerBytes({three, std::string(300, '\x9c')});
         },
         {0, 1, 2},
         GpsSourceKind::kLigoGps,
         ""},
        {"records without a fix among them",
         [&] {
             return BaseMovie() + TrailerBytes({{RecordText(0), RecordText(1, "N:", "E:"), "garbage",
                                                 RecordText(3, "N:95.000000"), RecordText(4)}});
         },
         {0, 4},
         GpsSourceKind::kLigoGps,
         ""},
        {"a count past the file's end",
         [&] {
             // The count claims 1,000,003 records while three follow; the three present are
             // expected.
             return BaseMovie() + TrailerBytes({three, "", true, 1000000});
         },
         {0, 1, 2},
         GpsSourceKind::kLigoGps,
         ""},
        {"only an encrypted directory",
         [&] {
             // With no plain directory the load gives no source and reports the encrypted problem.
             return BaseMovie() + TrailerBytes({{}, std::string(400, '\x9c'), false});
         },
         {},
         GpsSourceKind::kNone,
         "encrypted GPS"},
        {"a distance past the file's start",
         [&] { return WithDistance(plain, std::uint32_t(plain.size() + 1)); },
         {},
         GpsSourceKind::kNone,
         ""},
        {"a distance as large as it goes",
         [&] { return WithDistance(plain, 0xFFFFFFFF); },
         {},
         GpsSourceKind::kNone,
         ""},
        {"a distance into the tail itself",
         [&] { return WithDistance(plain, 8); },
         {},
         GpsSourceKind::kNone,
         ""},
        {"a distance to no mark",
         [&] { return WithDistance(plain, std::uint32_t(plain.size() - 100)); },
         {},
         GpsSourceKind::kNone,
         ""},
        {"a trailer cut short",
         [&] { return plain.substr(0, plain.size() - 3); },
         {},
         GpsSourceKind::kNone,
         ""},
    };
    for (const LigoCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string movie = dir.Write("2026_0803_113453_001.MP4", c.build());
        CGpsTrack track;
        const GpsSource source = LoadMovieGps(track, movie);
        EXPECT_EQ(source.kind, c.kind);
        EXPECT_EQ(source.problem, c.problem);
        // ASSERT stops the case on a wrong count, so the loops below never index past c.seconds or
        // the records.
        ASSERT_EQ(track.count, int(c.seconds.size()));
        if (c.kind != GpsSourceKind::kNone) {
            EXPECT_STREQ(GpsSourceName(source.kind), "LigoGPS");
            EXPECT_EQ(track.firstFixUnixSeconds, std::int64_t(kStart) + c.seconds[0]);
            EXPECT_TRUE(track.cameraLocalTime) << "the records say nothing of their zone";
        }
        for (int i = 0; i < track.count; ++i) {
            SCOPED_TRACE(i);
            // Times are relative to the first fix, e.g. seconds {0, 4} give 0 and 4.
            EXPECT_EQ(track.records[i].timeSeconds, c.seconds[std::size_t(i)] - c.seconds[0]);
            EXPECT_DOUBLE_EQ(track.records[i].latitude, 48.1);
            // W gives a negative longitude; 19.0 km/h gives the readout 19.
            EXPECT_DOUBLE_EQ(track.records[i].longitude, -2.1);
            EXPECT_EQ(track.records[i].readout, 19);
        }
    }
}

TEST(LigoGpsTrailerTest, ARecordsTextGivesItsFix) {
    struct TextCase {
        const char* text;
        bool fix;
        double latitude, longitude, speed;
    };
    const TextCase cases[] = {
        {"2026/08/03 11:34:53 N:48.100000 W:002.100000 19.0 km/h x: y: z: A:212.0 H: M:", true, 48.1, -2.1,
         19},
        {"2026/08/03 11:34:53 S:33.500000 E:151.250000 0.0 km/h", true, -33.5, 151.25, 0},
        {"2026/08/03 11:34:53  N:1.5   E:2.5   km/h", true, 1.5, 2.5, NAN},
        {"2026/08/03 11:34:53 N:1.5 E:180.5 3 km/h", false, 0, 0, 0},
        {"2026/08/03 11:34:53 N:-1.5 E:2.5", false, 0, 0, 0},
        {"2026/13/03 11:34:53 N:1.5 E:2.5", false, 0, 0, 0},
        {"2026/08/03 25:34:53 N:1.5 E:2.5", false, 0, 0, 0},
        {"2026-08-03 11:34:53 N:1.5 E:2.5", false, 0, 0, 0},
        {"2026/08/03 11:34:53 N:1.5x E:2.5", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<GpsFix> fix = ParseLigoRecord(c.text);
        ASSERT_EQ(fix.has_value(), c.fix);
        if (!c.fix)
            continue;
        // Every text carries the same time, so each fix must give kStart.
        EXPECT_EQ(fix->seconds, kStart);
        EXPECT_DOUBLE_EQ(fix->latitude, c.latitude);
        EXPECT_DOUBLE_EQ(fix->longitude, c.longitude);
        if (std::isnan(c.speed)) {
            EXPECT_TRUE(std::isnan(fix->speedKmh));
        } else {
            EXPECT_DOUBLE_EQ(fix->speedKmh, c.speed);
        }
    }
}
