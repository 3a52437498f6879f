// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// NMEA, the cameras' .gps files and GPX: what each kind of line or point gives.
#include "gps/GpsSource.h"
#include "gps/sidecar/GpxFile.h"
#include "gps/sidecar/NmeaLog.h"
#include "tests/gps/Mp4Fixture.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

struct Fix {
    double seconds, latitude, longitude;
};

struct TextCase {
    const char* name;
    std::string text;
    std::vector<Fix> fixes;
    bool dated;
};

void ExpectFixes(const std::vector<GpsFix>& got, const TextCase& c) {
    CGpsTrack track;
    FillTrackFromFixes(track, got);
    ASSERT_EQ(std::size_t(track.count), c.fixes.size());
    EXPECT_EQ(bool(track.knows & kKnowsDateTime), c.dated);
    for (std::size_t i = 0; i < c.fixes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(track.records[i].latitude, c.fixes[i].latitude, 1e-7);
        EXPECT_NEAR(track.records[i].longitude, c.fixes[i].longitude, 1e-7);
        EXPECT_EQ(track.records[i].timeSeconds, std::int32_t(c.fixes[i].seconds - c.fixes[0].seconds));
    }
    if (c.dated && !c.fixes.empty())
        EXPECT_EQ(track.firstFixUnixSeconds, std::int64_t(c.fixes[0].seconds));
}

const double kDay = 1422748800; // 2015-02-01 00:00:00 UTC

} // namespace

TEST(SidecarTest, NmeaSentences) {
    const std::string rmc1 = NmeaSentence("GPRMC,102030.00,A,2232.0000,N,11403.0000,E,10.0,90.0,010215,,,A");
    const std::string gga1 = NmeaSentence("GPGGA,102030.00,2232.0000,N,11403.0000,E,1,08,0.9,12.5,M,0.0,M,,");
    const std::string rmc2 = NmeaSentence("GNRMC,102031.50,A,2232.0060,S,11403.0060,W,10.0,90.0,010215,,,A");
    std::string badRmc = NmeaSentence("GPRMC,102032.00,A,2233.0000,N,11404.0000,E,10.0,90.0,010215,,,A");
    badRmc.back() = badRmc.back() == 'F' ? 'E' : 'F';
    const std::string voidRmc = NmeaSentence("GPRMC,102033.00,V,,,,,,,010215,,,N");
    const std::string ggaOnly = NmeaSentence("GPGGA,235959,2232.0000,N,11403.0000,E,1,08,0.9,12.5,M,0.0,M,,");
    const std::string ggaNext = NmeaSentence("GPGGA,000001,2232.0060,N,11403.0060,E,1,08,0.9,12.5,M,0.0,M,,");
    const std::string ggaNoFix = NmeaSentence("GPGGA,000002,2232.0060,N,11403.0060,E,0,00,,,M,,M,,");
    const double t = kDay + 10 * 3600 + 20 * 60 + 30;
    const std::vector<TextCase> cases = {
        {"RMC and GGA of one second make one fix",
         rmc1 + "\r\n" + gga1 + "\r\n" + rmc2 + "\n",
         {{t, 22.533333333, 114.05}, {t + 1, -22.5334333333, -114.0501}},
         true},
        {"a failed checksum and a void RMC give no fix",
         rmc1 + "\n" + badRmc + "\n" + voidRmc + "\n",
         {{t, 22.533333333, 114.05}},
         true},
        {"GGA alone: undated, counting on past midnight",
         ggaOnly + "\n" + ggaNext + "\n" + ggaNoFix + "\n",
         {{86399, 22.533333333, 114.05}, {86401, 22.5334333333, 114.0501}},
         false},
        {"the .gps form: a bracketed time before each sentence",
         "[1422786030000]" + rmc1 + "\r\n[1422786031500]" + rmc2 + "\r\n",
         {{t, 22.533333333, 114.05}, {t + 1, -22.5334333333, -114.0501}},
         true},
        {"noise, empty lines, a sentence cut short",
         "\n\n$GPRMC,1020\ngarbage $$$ *ZZ\n" + rmc1,
         {{t, 22.533333333, 114.05}},
         true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFixes(ParseNmea(c.text), c);
    }
}

TEST(SidecarTest, GpxTrackPoints) {
    const std::vector<TextCase> cases = {
        {"points with time, elevation, offsets and single quotes",
         "<gpx><trk><trkseg>\n"
         "<trkpt lat=\"22.5\" lon=\"114.1\"><ele>10</ele><time>2015-02-01T10:20:30Z</time></trkpt>\n"
         "<trkpt lon='114.2' lat='-22.6'><time>2015-02-01T12:20:31.5+02:00</time></trkpt>\n"
         "</trkseg></trk></gpx>",
         {{kDay + 37230, 22.5, 114.1}, {kDay + 37231, -22.6, 114.2}},
         true},
        {"points without time count a second apart, undated",
         "<gpx><trk><trkseg><trkpt lat=\"1.5\" lon=\"2.5\"/><trkpt lat=\"1.6\" "
         "lon=\"2.6\"></trkpt></trkseg></trk></gpx>",
         {{0, 1.5, 2.5}, {1, 1.6, 2.6}},
         false},
        {"waypoints, bad numbers and points out of range are no track",
         "<gpx><wpt lat=\"1\" lon=\"2\"/><trk><trkseg><trkpt lat=\"x\" lon=\"2\"/><trkpt lat=\"91\" "
         "lon=\"2\"/>"
         "<trkptx lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>",
         {},
         false},
        {"a point without its end tag takes nothing from the next",
         "<trkpt lat=\"1.5\" lon=\"2.5\"><trkpt lat=\"1.6\" lon=\"2.6\"><ele>5</ele>",
         {{0, 1.5, 2.5}, {1, 1.6, 2.6}},
         false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFixes(ParseGpx(c.text), c);
    }
}

TEST(SidecarTest, TheSidecarIsFoundByTheMoviesBaseNameInEitherCase) {
    TempDir dir;
    const std::string movie = dir.Write("trip/FILE0001.MOV", BaseMovie());
    CGpsTrack track;
    EXPECT_EQ(LoadMovieGps(track, movie).kind, GpsSourceKind::kNone);
    dir.Write("trip/FILE0001.GPS",
              "[0]" + NmeaSentence("GPRMC,102030.00,A,2232.0000,N,11403.0000,E,10.0,90.0,010215,,,A"));
    EXPECT_EQ(LoadMovieGps(track, movie).kind, GpsSourceKind::kGpsNmea);
    dir.Write("trip/FILE0001.nmea", NmeaOf(SampleDrive(3)));
    const GpsSource nmea = LoadMovieGps(track, movie);
    EXPECT_EQ(nmea.kind, GpsSourceKind::kNmea);
    EXPECT_EQ(nmea.path, (dir.path() / "trip/FILE0001.nmea").string());
    EXPECT_EQ(track.count, 3);
}
