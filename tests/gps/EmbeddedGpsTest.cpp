// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Movies with GPS inside and sidecar files beside them, built here from one set of true
// fixes: each source must give those fixes back, through the same order of sources the
// player uses.
#include "gps/GpsSource.h"
#include "gps/TrackSpeed.h"
#include "gps/mp4/FreeGps.h"
#include "tests/gps/Mp4Fixture.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

// Builds movies with GPS embedded in three layouts (freeGPS blocks, gps0 with or without gsen
// readings, GPMF) and NMEA and GPX files beside a plain movie, all from SampleDrive fixes. It
// loads each one through LoadMovieGps and checks the reported source and every record against
// those fixes, within a tolerance set per format. Further tests check gsen scaling, that a text
// log outranks embedded GPS, that a movie with no GPS empties the track, and that
// ParseFreeGpsBlock refuses altered block layouts.
struct Expected {
    // Each flag must equal the matching knows bit of the loaded track; acceleration also demands
    // one reading per fix, and false demands none.
    bool speed, course, altitude, acceleration;
    double positionTolerance; // degrees: float32 DDDmm.mmmm keeps about 1e-5
};

struct SourceCase {
    const char* name;
    const char* file; // the movie, or the sidecar beside "clip.MP4"
    GpsSourceKind kind;
    std::vector<TruthFix> truth; // the fixes the source must give
    // Turns the truth fixes into the file's bytes; a builder may ignore its argument and build
    // from other fixes, as the void-record case does.
    std::function<std::string(const std::vector<TruthFix>&)> build;
    Expected expected;
};

std::vector<TruthFix> WithoutIndexes(std::vector<TruthFix> fixes, std::vector<int> drop) {
    // Erasing from the highest index down keeps the lower indexes valid: {0, 5} erases index 5
    // first, then 0, while erasing 0 first would shift the old fix 5 to index 4 and remove the
    // wrong one.
    std::sort(drop.rbegin(), drop.rend());
    for (int i : drop)
        fixes.erase(fixes.begin() + i);
    return fixes;
}

std::vector<SourceCase> Cases() {
    const auto drive = SampleDrive(12);
    const auto southWest = SampleDrive(6, -33.0500, -70.99995); // minutes close to 60 on the way
    // freeGPS gives speed and course but no altitude or acceleration; 2e-5 degrees is twice the
    // float32 resolution noted on the tolerance field.
    const Expected freeGps{true, true, false, false, 2e-5};
    return {
        {"freeGPS, 32 KB blocks, years since 2000", "clip.MP4", GpsSourceKind::kFreeGps, drive,
         [](auto& f) { return FreeGpsMovie(f, 0x8000); }, freeGps},
        {"freeGPS, smallest blocks, full years", "clip.MP4", GpsSourceKind::kFreeGps, drive,
         [](auto& f) { return FreeGpsMovie(f, 92, true); }, freeGps},
        {"freeGPS, south and west", "clip.MP4", GpsSourceKind::kFreeGps, southWest,
         [](auto& f) { return FreeGpsMovie(f, 256); }, freeGps},
        {"freeGPS, void records give no fix", "clip.MP4", GpsSourceKind::kFreeGps,
         WithoutIndexes(drive, {0, 5}),
         [drive](auto&) {
             // The movie holds all twelve fixes with records 0 and 5 marked void while the truth
             // drops them, so the reader must skip void records instead of returning them as
             // fixes.
             return FreeGpsMovie(drive, 0x8000, false, {0, 5});
         },
         freeGps},
        {"gps0 with gsen",
         "clip.MOV",
         GpsSourceKind::kGps0,
         drive,
         [](auto& f) { return Gps0Movie(f, std::string(f.size() * 5 * 3, '\x10')); },
         {true, true, true, true, 1e-9}},
        {"gps0 south and west, no gsen",
         "clip.MOV",
         GpsSourceKind::kGps0,
         southWest,
         [](auto& f) { return Gps0Movie(f); },
         {true, true, true, false, 1e-9}},
        {"GPMF",
         "GOPR0001.MP4",
         GpsSourceKind::kGpmf,
         drive,
         [](auto& f) { return GpmfMovie(f); },
         {true, false, true, false, 1e-7}},
        {"GPMF south and west",
         "GOPR0001.MP4",
         GpsSourceKind::kGpmf,
         southWest,
         [](auto& f) { return GpmfMovie(f); },
         {true, false, true, false, 1e-7}},
        {"NMEA beside the movie",
         "clip.nmea",
         GpsSourceKind::kNmea,
         drive,
         [](auto& f) { return NmeaOf(f); },
         {true, true, true, false, 1e-6}},
        {"NMEA, upper-case extension",
         "clip.NMEA",
         GpsSourceKind::kNmea,
         southWest,
         [](auto& f) { return NmeaOf(f); },
         {true, true, true, false, 1e-6}},
        {"GPX beside the movie",
         "clip.gpx",
         GpsSourceKind::kGpx,
         drive,
         [](auto& f) { return GpxOf(f); },
         {false, false, true, false, 1e-7}},
        {"GPX, upper-case extension",
         "clip.GPX",
         GpsSourceKind::kGpx,
         southWest,
         [](auto& f) { return GpxOf(f); },
         {false, false, true, false, 1e-7}},
    };
}

// The record count must match before any record is indexed; times count in seconds from the first
// fix, and the date code packs the full year, month and day as (year * 16 + month) * 32 + day.
void ExpectTrackHolds(const CGpsTrack& track, const std::vector<TruthFix>& truth, const Expected& e) {
    ASSERT_EQ(track.count, int(truth.size()));
    EXPECT_TRUE(track.knows & kKnowsDateTime);
    EXPECT_EQ(track.firstFixUnixSeconds, std::int64_t(truth.front().UnixSeconds()));
    EXPECT_EQ(bool(track.knows & kKnowsSpeed), e.speed);
    EXPECT_EQ(bool(track.knows & kKnowsCourse), e.course);
    EXPECT_EQ(bool(track.knows & kKnowsAltitude), e.altitude);
    EXPECT_EQ(bool(track.knows & kKnowsAcceleration), e.acceleration);
    for (int i = 0; i < track.count; ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const GpsRecord& r = track.records[i];
        const TruthFix& f = truth[std::size_t(i)];
        EXPECT_NEAR(r.latitude, f.latitude, e.positionTolerance);
        EXPECT_NEAR(r.longitude, f.longitude, e.positionTolerance);
        EXPECT_EQ(r.timeSeconds, std::int32_t(f.UnixSeconds() - truth.front().UnixSeconds()));
        EXPECT_EQ(r.dateCode, (f.year * 16 + f.month) * 32 + f.day);
        if (e.speed) {
            // channel1 holds speed in hundredths of km/h, within 2 hundredths; readout is that
            // speed rounded to whole km/h, so 5440 gives 54.
            EXPECT_NEAR(r.channel1, f.speedKmh * 100, 2);
            EXPECT_EQ(r.readout, std::lround(r.channel1 / 100.0));
        }
        if (e.course)
            EXPECT_NEAR(r.channel3, f.courseDegrees * 100, 200); // gps0 keeps 2-degree steps
        // channel2 holds altitude in centimetres, checked to within half a metre.
        if (e.altitude)
            EXPECT_NEAR(r.channel2, f.altitudeMetres * 100, 50);
    }
    EXPECT_EQ(track.acceleration.size(), e.acceleration ? truth.size() : 0u);
    // Where the source has no speed, the one derived from positions stands in for it.
    const std::vector<double> speeds = TrackSpeedsKmh(track);
    // For sources with no speed of their own, such as GPX, the speeds come from positions alone
    // and must still be finite.
    for (double s : speeds)
        EXPECT_TRUE(std::isfinite(s));
}

} // namespace

TEST(EmbeddedGpsTest, EachSourceGivesItsFixesThroughTheMovieOrder) {
    for (const SourceCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // For NMEA and GPX the movie is a plain BaseMovie named clip.MP4 and the built file goes
        // beside it under c.file; for embedded kinds the built file is the movie itself.
        const std::string moviePath = c.kind == GpsSourceKind::kNmea || c.kind == GpsSourceKind::kGpx
                                          ? dir.Write("clip.MP4", BaseMovie())
                                          : dir.Write(c.file, c.build(c.truth));
        if (c.kind == GpsSourceKind::kNmea || c.kind == GpsSourceKind::kGpx)
            dir.Write(c.file, c.build(c.truth));
        CGpsTrack track;
        const GpsSource source = LoadMovieGps(track, moviePath);
        EXPECT_EQ(source.kind, c.kind);
        // The reported path is the file the fixes came from: the sidecar for NMEA and GPX, the
        // movie otherwise.
        EXPECT_EQ(source.path, (dir.path() / c.file).string());
        ExpectTrackHolds(track, c.truth, c.expected);
        EXPECT_FALSE(track.cameraLocalTime) << "each of these gives UTC";
    }
}

// Each gsen reading is three signed bytes, one per axis, in sixteenths of g: 0x10 is 16 / 16 = 1 g
// and 0xf0 is -16, giving -1 g. Index 1 is the second fix's reading.
TEST(EmbeddedGpsTest, GsenReadingsAreInSixteenthsOfAg) {
    const auto drive = SampleDrive(2);
    std::string gsen;
    for (int k = 0; k < 2; ++k)
        gsen += std::string("\x10\xf0\x08", 3); // 1 g, -1 g, 0.5 g
    TempDir dir;
    CGpsTrack track;
    LoadMovieGps(track, dir.Write("clip.MOV", Gps0Movie(drive, gsen)));
    ASSERT_EQ(track.acceleration.size(), 2u);
    EXPECT_FLOAT_EQ(track.acceleration[1].x, 1.0f);
    EXPECT_FLOAT_EQ(track.acceleration[1].y, -1.0f);
    EXPECT_FLOAT_EQ(track.acceleration[1].z, 0.5f);
}

// With only an NMEA file beside it, the movie's embedded freeGPS wins; once a GPS folder holds a
// text log numbered like the movie, that log wins instead.
TEST(EmbeddedGpsTest, TheTextLogComesFirstAndAMovieWithNoneGivesNoTrack) {
    TempDir dir;
    const std::string movie = dir.Write("DCIM/100MEDIA/AMBA0012.MOV", FreeGpsMovie(SampleDrive(3), 92));
    dir.Write("DCIM/100MEDIA/AMBA0012.nmea", NmeaOf(SampleDrive(4)));
    CGpsTrack track;
    EXPECT_EQ(LoadMovieGps(track, movie).kind, GpsSourceKind::kFreeGps);
    dir.Write("GPS/GPS0012.txt", "01.02.15 10:20:30 A 22.533333,N,114.050000,E\n");
    EXPECT_EQ(LoadMovieGps(track, movie).kind, GpsSourceKind::kTextLog);
    EXPECT_GT(track.count, 0);
    EXPECT_TRUE(track.cameraLocalTime) << "the log keeps the camera's own clock";

    // The track still holds the log's fixes here, so the checks below show that finding no source
    // empties it and leaves no records.
    const std::string plain = dir.Write("plain/clip.mp4", BaseMovie());
    const GpsSource none = LoadMovieGps(track, plain);
    EXPECT_EQ(none.kind, GpsSourceKind::kNone);
    EXPECT_TRUE(track.IsEmpty());
    EXPECT_EQ(track.records, nullptr);
}

TEST(EmbeddedGpsTest, AMovieNamedWithoutTheCamerasExtensionIsNotReadAsItsOwnLog) {
    TempDir dir;
    // "clip.avi" keeps its name as the log's: the movie itself must not become a log.
    const std::string movie = dir.Write("clip.avi", "01.02.15 10:20:30 A 22.533333,N,114.050000,E\n");
    CGpsTrack track;
    // Its contents parse as a log line, yet the kind must be kNone.
    EXPECT_EQ(LoadMovieGps(track, movie).kind, GpsSourceKind::kNone);
}

TEST(EmbeddedGpsTest, OtherMakersBlockLayoutsAreRefusedNotGuessed) {
    const TruthFix fix = SampleDrive(1)[0];
    const std::string classic = FreeGpsBlock(fix, 128);
    // The untouched block must parse, so each refusal below comes from its one change alone.
    ASSERT_TRUE(ParseFreeGpsBlock(classic));
    // Overwrites bytes.size() bytes starting at offset at, leaving the block length unchanged.
    auto with = [&classic](std::size_t at, std::string_view bytes) {
        std::string block = classic;
        block.replace(at, bytes.size(), bytes);
        return block;
    };
    struct Case {
        const char* name;
        std::string block;
    };
    // Each variant must be refused rather than read from other places; 91 bytes is one below the
    // 92-byte blocks that the smallest-block case builds.
    const std::vector<Case> cases = {
        {"XOR-obfuscated text", with(18, std::string_view("\xaa\xaa\xf2\xe1\xf0\xee\x54\x54", 8))},
        {"status and hemispheres at 40", with(37, std::string_view("\0\0\0ANE", 6))},
        {"status and hemispheres at 24", with(21, std::string_view("\0\0\0ANE", 6))},
        {"an encrypted position after a zero float", with(76, std::string_view("\0\0\0\0", 4))},
        {"status at 64, where the month is", with(64, "ANE")},
        {"a text date at 52", with(52, "20150201102030")},
        {"a header length of 0xac", with(12, std::string_view("\xac\0\0\0", 4))},
        {"a year that is neither since 2000 nor in full", with(60, U32Le(1999))},
        {"minutes of 60 or more", with(76, F32Le(2260.5f))},
        {"an unknown status", with(72, "X")},
        {"too short", classic.substr(0, 91)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseFreeGpsBlock(c.block));
    }
}
