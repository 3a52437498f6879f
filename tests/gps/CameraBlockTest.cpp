// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The GPS blocks of Novatek cameras without a list, of Vantrue, 70mai and BlackVue, built here
// from one set of true fixes: each movie must give those fixes back, field by field, through
// the order of sources the player uses, and name its kind.
#include "gps/GpsSource.h"
#include "gps/TrackSpeed.h"
#include "gps/mp4/FreeGpsScan.h"
#include "gps/mp4/NovatekRecord.h"
#include "gps/mp4/VantrueRecord.h"
#include "mp4/Bytes.h"
#include "tests/gps/CameraBlockFixture.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace fixture;

namespace {

// One layout: the fixes to write, which must come back, how to build the movie, and which fields
// the track must claim to know; the tolerances cover what the layout's storage rounds away.
struct LayoutCase {
    const char* name;
    GpsSourceKind kind;
    std::vector<TruthFix> written; // the fixes the camera wrote, void or not
    std::vector<int> expected;     // the indexes of those the track must hold, in order
    std::function<std::string(const std::vector<TruthFix>&)> build;
    bool dated, speed, course, altitude;
    double positionTolerance; // degrees
    double speedTolerance;    // km/h
};

// Indexes 0 to n - 1 without those in left, ascending: AllBut(8, {2}) gives 0, 1, 3, 4, 5, 6, 7.
std::vector<int> AllBut(int n, std::set<int> left) {
    std::vector<int> kept;
    for (int i = 0; i < n; ++i)
        if (!left.count(i))
            kept.push_back(i);
    return kept;
}

// Fixes whose index is in voids get status 'V'.
std::vector<std::string> NovatekBoxes(const std::vector<TruthFix>& fixes, std::uint32_t length,
                                      std::set<int> voids = {}) {
    std::vector<std::string> boxes;
    for (std::size_t i = 0; i < fixes.size(); ++i)
        boxes.push_back(NovatekFreeBox(fixes[i], length, voids.count(int(i)) ? 'V' : 'A'));
    return boxes;
}

std::vector<std::string> VantrueBoxes(const std::vector<TruthFix>& fixes, std::set<int> bad = {}) {
    std::vector<std::string> boxes;
    for (std::size_t i = 0; i < fixes.size(); ++i)
        boxes.push_back(VantrueFreeBox(fixes[i], bad.count(int(i)) > 0));
    return boxes;
}

// The flags follow each layout: 70mai blocks carry neither date nor speed, 70mai Pro records carry
// speed but no date or course, and only BlackVue's cases expect altitude. The 70mai position
// tolerance of 1e-7 matches its storage in 1e-7 degrees.
std::vector<LayoutCase> Cases() {
    const auto drive = SampleDrive(8);
    const auto southWest = SampleDrive(6, -33.0500, -70.99995); // minutes close to 60 on the way
    const int n = int(drive.size());
    // float32 DDDmm.mmmm keeps about 1e-5 degrees; the speed in knots as a float, or as text.
    return {
        {"Novatek long records in top-level free boxes, a void one", GpsSourceKind::kFreeGpsScan, drive,
         AllBut(n, {2}), [](auto& f) { return TopLevelBlocksMovie(NovatekBoxes(f, 0x4C, {2})); }, true, true,
         true, false, 2e-5, 1e-3},
        {"Novatek short records inside mdat", GpsSourceKind::kFreeGpsScan, drive, AllBut(n, {}),
         [](auto& f) { return BlocksInMdatMovie(NovatekBoxes(f, 0x2C), 70000); }, true, true, true, false,
         2e-5, 1e-3},
        {"Novatek long records inside mdat, south and west, void first", GpsSourceKind::kFreeGpsScan,
         southWest, AllBut(int(southWest.size()), {0}),
         [](auto& f) { return BlocksInMdatMovie(NovatekBoxes(f, 0x4C, {0}), 3000); }, true, true, true, false,
         2e-5, 1e-3},
        {"Vantrue sentences in top-level free boxes, one with a bad checksum", GpsSourceKind::kVantrue, drive,
         AllBut(n, {4}), [](auto& f) { return TopLevelBlocksMovie(VantrueBoxes(f, {4})); }, true, true, true,
         false, 1e-6, 2e-3},
        {"Vantrue sentences inside mdat, south and west", GpsSourceKind::kVantrue, southWest,
         AllBut(int(southWest.size()), {}), [](auto& f) { return BlocksInMdatMovie(VantrueBoxes(f), 5000); },
         true, true, true, false, 1e-6, 2e-3},
        {"classic blocks in the mdat of a movie cut short before its moov", GpsSourceKind::kFreeGpsScan,
         drive, AllBut(n, {}),
         [](auto& f) {
             // The camera lost power: mdat's size was never written, and there is no moov
             // whose list would name the blocks.
             std::string data;
             // 40000 bytes of 0x5a precede each 0x400-byte block.
             for (const TruthFix& fix : f)
                 data += std::string(40000, '\x5a') + FreeGpsBlock(fix, 0x400);
             // A size word of 0 makes mdat run to the end of the file, as ISO BMFF defines, and no
             // moov follows.
             return Box("ftyp", "isom" + fixture::U32Be(0x200) + "isomiso2mp41") + fixture::U32Be(0) +
                    "mdat" + data;
         },
         true, true, true, false, 2e-5, 1e-3},
        {"Novatek short records listed in moov", GpsSourceKind::kFreeGps, drive, AllBut(n, {6}),
         [](auto& f) { return ListedBlocksMovie(NovatekBoxes(f, 0x2C, {6})); }, true, true, true, false, 2e-5,
         1e-3},
        {"Vantrue sentences listed in moov", GpsSourceKind::kFreeGps, drive, AllBut(n, {}),
         [](auto& f) { return ListedBlocksMovie(VantrueBoxes(f)); }, true, true, true, false, 1e-6, 2e-3},
        {"70mai blocks listed in moov, a void one", GpsSourceKind::kSeventyMai, drive, AllBut(n, {3}),
         [](auto& f) { return SeventyMaiMovie(f, 64, {3}); }, false, false, true, false, 1e-7, 0},
        {"70mai blocks of the smallest size, south and west", GpsSourceKind::kSeventyMai, southWest,
         AllBut(int(southWest.size()), {}), [](auto& f) { return SeventyMaiMovie(f, 41); }, false, false,
         true, false, 1e-7, 0},
        {"70mai Pro GPS box, a record without a fix", GpsSourceKind::kSeventyMaiPro, drive, AllBut(n, {0, 5}),
         [](auto& f) {
             // Records 0 and 5 carry fix flag 0, so the track begins at record 1 and its times
             // count from there.
             return SeventyMaiProMovie(f, {0, 5});
         },
         false, true, false, false, 1e-5, 1e-3},
        {"70mai Pro GPS box, south and west", GpsSourceKind::kSeventyMaiPro, southWest,
         AllBut(int(southWest.size()), {}), [](auto& f) { return SeventyMaiProMovie(f); }, false, true, false,
         false, 1e-5, 1e-3},
        {"BlackVue gps box, bad checksums dropped", GpsSourceKind::kBlackVue, drive, AllBut(n, {1, 6}),
         [](auto& f) {
             // Fixes 1 and 6 get spoiled checksums and must be dropped.
             return BlackVueMovie(f, {1, 6});
         },
         true, true, true, true, 1e-6, 2e-3},
        {"BlackVue gps box, south and west", GpsSourceKind::kBlackVue, southWest,
         AllBut(int(southWest.size()), {}), [](auto& f) { return BlackVueMovie(f); }, true, true, true, true,
         1e-6, 2e-3},
    };
}

// Asserting the count first keeps the loop's indexing of expected in range; first, the earliest
// fix kept, is the base of every time.
void ExpectTrackHolds(const CGpsTrack& track, const LayoutCase& c) {
    ASSERT_EQ(track.count, int(c.expected.size()));
    EXPECT_EQ(bool(track.knows & kKnowsDateTime), c.dated);
    EXPECT_EQ(bool(track.knows & kKnowsSpeed), c.speed);
    EXPECT_EQ(bool(track.knows & kKnowsCourse), c.course);
    EXPECT_EQ(bool(track.knows & kKnowsAltitude), c.altitude);
    const TruthFix& first = c.written[std::size_t(c.expected.front())];
    if (c.dated) {
        EXPECT_EQ(track.firstFixUnixSeconds, std::int64_t(first.UnixSeconds()));
    }
    for (int i = 0; i < track.count; ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const GpsRecord& r = track.records[i];
        const TruthFix& f = c.written[std::size_t(c.expected[std::size_t(i)])];
        EXPECT_NEAR(r.latitude, f.latitude, c.positionTolerance);
        EXPECT_NEAR(r.longitude, f.longitude, c.positionTolerance);
        if (c.dated) {
            // Times are whole seconds after the first kept fix.
            EXPECT_EQ(r.timeSeconds, std::int32_t(f.UnixSeconds() - first.UnixSeconds()));
            // The packing leaves five bits for the day and four for the month below the year.
            EXPECT_EQ(r.dateCode, (f.year * 16 + f.month) * 32 + f.day);
        } else {
            // No clock: a second a block, counted by its place among those written.
            EXPECT_EQ(r.timeSeconds, c.expected[std::size_t(i)] - c.expected.front());
            // 1024000 is what that packing gives for year 2000 with month and day 0.
            EXPECT_EQ(r.dateCode, 1024000);
        }
        if (c.speed) {
            // channel1 holds hundredths of km/h; the extra 0.005 covers rounding to a hundredth.
            EXPECT_NEAR(r.channel1 / 100.0, f.speedKmh, c.speedTolerance + 0.005);
        }
        if (c.course) {
            // channel3 holds course in hundredths of a degree, checked within half a degree.
            EXPECT_NEAR(r.channel3 / 100.0, f.courseDegrees, 0.5);
        }
        if (c.altitude) {
            // channel2 holds altitude in hundredths of a metre.
            EXPECT_NEAR(r.channel2 / 100.0, f.altitudeMetres, 0.05);
        }
    }
    // The chart and the map take the speed from the positions where the source has none.
    const std::vector<double> speeds = TrackSpeedsKmh(track);
    for (double s : speeds)
        EXPECT_TRUE(std::isfinite(s));
}

} // namespace

// Each movie is written to a fresh directory and read through LoadMovieGps, which must report the
// layout's kind and the movie's own path.
TEST(CameraBlockTest, EachLayoutGivesItsFixesFieldByField) {
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string movie = dir.Write("clip.MP4", c.build(c.written));
        CGpsTrack track;
        const GpsSource source = LoadMovieGps(track, movie);
        EXPECT_EQ(source.kind, c.kind);
        EXPECT_EQ(source.path, movie);
        ExpectTrackHolds(track, c);
    }
}

// Six kinds must map to six distinct names, none of them "none".
TEST(CameraBlockTest, EveryKindHasAName) {
    std::set<std::string> names;
    const GpsSourceKind kinds[] = {GpsSourceKind::kSeventyMai, GpsSourceKind::kSeventyMaiPro,
                                   GpsSourceKind::kBlackVue,   GpsSourceKind::kFreeGpsScan,
                                   GpsSourceKind::kVantrue,    GpsSourceKind::kFreeGps};
    for (GpsSourceKind kind : kinds)
        names.insert(GpsSourceName(kind));
    EXPECT_EQ(names.size(), std::size(kinds));
    EXPECT_EQ(names.count("none"), 0u);
}

// The box starts kFreeGpsScanChunk - cut - 8 bytes in, so its mark, 8 bytes past the box header,
// begins cut bytes before the end of the first piece: with cut 3, "fre" lies in the first piece
// and "eGPS " in the next.
TEST(CameraBlockTest, AMarkCutByTheScansPieceIsFound) {
    const TruthFix fix = SampleDrive(1)[0];
    const std::string box = NovatekFreeBox(fix, 0x4C);
    for (std::size_t cut = 1; cut < 8; ++cut) {
        SCOPED_TRACE("the mark cut after " + std::to_string(cut) + " bytes");
        std::string bytes(kFreeGpsScanChunk - cut - 8, 'x');
        bytes += box + std::string(100, 'y');
        const CMemoryBytes memory(bytes);
        const std::vector<GpsFix> fixes = ScanFreeGps(memory, 0, memory.Size());
        ASSERT_EQ(fixes.size(), 1u);
        EXPECT_NEAR(fixes[0].latitude, fix.latitude, 2e-5);
    }
}

TEST(CameraBlockTest, RecordsOfOtherLayoutsOrBrokenSentencesGiveNoFix) {
    const TruthFix fix = SampleDrive(1)[0];
    const std::string box = NovatekFreeBox(fix, 0x4C);
    // Dropping the 8-byte box header starts the record at its mark, so the offsets below match the
    // payload: length at 8, month at 60, status at 68, latitude at 72.
    const std::string mark = box.substr(8);
    ASSERT_TRUE(ParseNovatekRecord(mark));
    // A copy of the record with bytes overwritten at an offset.
    auto with = [&mark](std::size_t at, std::string_view bytes) {
        std::string m = mark;
        m.replace(at, bytes.size(), bytes);
        return m;
    };
    const std::string vantrue = VantrueFreeBox(fix).substr(8);
    ASSERT_TRUE(ParseVantrueRecord(vantrue));
    std::string noStar = vantrue;
    // Replacing '*' with ',' removes the checksum's marker.
    noStar[noStar.find('*')] = ',';
    const std::string rmc = RmcOf(fix);
    struct Case {
        const char* name;
        std::string record;
    };
    // 2260.5 read as ddmm.mmmm holds 60.5 minutes; 87 bytes lose the last byte of the course float
    // at 84; "freeGPZ " changes one letter of the mark; the Vantrue cut drops the sentence's last
    // four bytes.
    const std::vector<Case> cases = {
        {"an unknown record length", with(8, U32Le(0x50))},
        {"the short length over long fields", with(8, U32Le(0x2C))},
        {"an unknown status", with(68, "X")},
        {"a month of 13", with(60, U32Le(13))},
        {"minutes of 60", with(72, F32Le(2260.5f))},
        {"cut before the course", mark.substr(0, 87)},
        {"no mark", with(0, "freeGPZ ")},
        {"Vantrue's sentence with a bad checksum", VantrueFreeBox(fix, true).substr(8)},
        {"Vantrue's sentence without a checksum", noStar},
        {"Vantrue's sentence cut short", vantrue.substr(0, 100 + rmc.size() - 4)},
        {"Vantrue's length with a GGA sentence",
         [&] {
             std::string v = vantrue;
             const std::string gga =
                 NmeaSentence("GPGGA,102030.00,2232.0000,N,11403.0000,E,1,08,0.9,12.5,M,,,,");
             // The RMC at byte 100 is overwritten by a GGA sentence cut to the RMC's length, so
             // the length is Vantrue's but the sentence is not RMC.
             v.replace(100, rmc.size(), gga.substr(0, rmc.size()));
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseNovatekRecord(c.record));
    }
}

// A log whose records are all void gives way to the movie's 70mai Pro records; with nothing in the
// movie the void log still serves; a log holding a fix wins over the movie.
TEST(CameraBlockTest, ALogWithoutASingleFixGivesWayToTheMoviesOwnGps) {
    TempDir dir;
    const auto drive = SampleDrive(4);
    // The log GPS/GPS0012.txt carries the movie's number 0012.
    const std::string movie = dir.Write("DCIM/100MEDIA/AMBA0012.MOV", SeventyMaiProMovie(drive));
    // The camera never saw the sky while it logged; what the movie holds came later.
    dir.Write("GPS/GPS0012.txt", "01.02.15 10:20:30 V 0.000000,N,0.000000,E\n"
                                 "01.02.15 10:20:31 V 0.000000,N,0.000000,E\n");
    CGpsTrack track;
    GpsSource source = LoadMovieGps(track, movie);
    EXPECT_EQ(source.kind, GpsSourceKind::kSeventyMaiPro);
    ASSERT_EQ(track.count, 4);
    EXPECT_NEAR(track.records[0].latitude, drive[0].latitude, 1e-5);

    // Without any other source the log's records stand, as they always have.
    const std::string plain = dir.Write("DCIM/100MEDIA/AMBA0013.MOV", BaseMovie());
    dir.Write("GPS/GPS0013.txt", "01.02.15 10:20:30 V 0.000000,N,0.000000,E\n");
    source = LoadMovieGps(track, plain);
    EXPECT_EQ(source.kind, GpsSourceKind::kTextLog);
    // The reported path is the log's, not the movie's.
    EXPECT_EQ(source.path, (dir.path() / "GPS/GPS0013.txt").string());
    // The void record is kept as the one record.
    EXPECT_EQ(track.count, 1);

    // A log with a fix comes first, whatever the movie holds.
    dir.Write("GPS/GPS0012.txt", "01.02.15 10:20:30 A 22.533333,N,114.050000,E\n");
    EXPECT_EQ(LoadMovieGps(track, movie).kind, GpsSourceKind::kTextLog);
}
