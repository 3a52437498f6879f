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

// For dated cases, seconds are Unix seconds. For undated ones, they are the time of day or the
// point's index.
struct Fix {
    double seconds, latitude, longitude;
};

// Each case gives the text, the fixes it must yield in order, and whether the track must know the
// date.
struct TextCase {
    const char* name;
    std::string text;
    std::vector<Fix> fixes;
    bool dated;
};

// The fixes go through FillTrackFromFixes, so the test checks what a track ends up holding,
// including its kKnowsDateTime flag.
void ExpectFixes(const std::vector<GpsFix>& got, const TextCase& c) {
    CGpsTrack track;
    FillTrackFromFixes(track, got);
    // ASSERT stops the case on a count mismatch before the loop reads the records.
    ASSERT_EQ(std::size_t(track.count), c.fixes.size());
    EXPECT_EQ(bool(track.knows & kKnowsDateTime), c.dated);
    for (std::size_t i = 0; i < c.fixes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(track.records[i].latitude, c.fixes[i].latitude, 1e-7);
        EXPECT_NEAR(track.records[i].longitude, c.fixes[i].longitude, 1e-7);
        // Track times are whole seconds from the first fix, so the rmc2 fix at 10:20:31.50 is
        // expected at 1.
        EXPECT_EQ(track.records[i].timeSeconds, std::int32_t(c.fixes[i].seconds - c.fixes[0].seconds));
    }
    // The first fix's absolute time is checked only for dated cases.
    if (c.dated && !c.fixes.empty())
        EXPECT_EQ(track.firstFixUnixSeconds, std::int64_t(c.fixes[0].seconds));
}

const double kDay = 1422748800; // 2015-02-01 00:00:00 UTC

} // namespace

TEST(SidecarTest, NmeaSentences) {
    const std::string rmc1 = NmeaSentence("GPRMC,102030.00,A,2232.0000,N,11403.0000,E,10.0,90.0,010215,,,A");
    const std::string gga1 = NmeaSentence("GPGGA,102030.00,2232.0000,N,11403.0000,E,1,08,0.9,12.5,M,0.0,M,,");
    // This sentence uses another talker and falls half a second later, in the south-west.
    // 2232.0060 is 22 + 32.006/60 = 22.5334333°, which becomes negative with S.
    const std::string rmc2 = NmeaSentence("GNRMC,102031.50,A,2232.0060,S,11403.0060,W,10.0,90.0,010215,,,A");
    std::string badRmc = NmeaSentence("GPRMC,102032.00,A,2233.0000,N,11404.0000,E,10.0,90.0,010215,,,A");
    // The last checksum digit is swapped for a different hex digit, so only the checksum fails.
    badRmc.back() = badRmc.back() == 'F' ? 'E' : 'F';
    // Status V with empty position fields marks a void fix.
    const std::string voidRmc = NmeaSentence("GPRMC,102033.00,V,,,,,,,010215,,,N");
    // GGA has a time but no date, and these times run over midnight from 23:59:59 to 00:00:01.
    const std::string ggaOnly = NmeaSentence("GPGGA,235959,2232.0000,N,11403.0000,E,1,08,0.9,12.5,M,0.0,M,,");
    const std::string ggaNext = NmeaSentence("GPGGA,000001,2232.0060,N,11403.0060,E,1,08,0.9,12.5,M,0.0,M,,");
    // Fix quality 0 means no fix.
    const std::string ggaNoFix = NmeaSentence("GPGGA,000002,2232.0060,N,11403.0060,E,0,00,,,M,,M,,");
    const double t = kDay + 10 * 3600 + 20 * 60 + 30;
    // In the GGA-only case the second fix is expected at 86401, after 86399, so the reader must
    // add a day when the time of day goes back. The bracketed numbers in the .gps case are t and
    // t+1.5 in milliseconds.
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
        // ParseNmea's fixes are checked through a track, case by case.
        ExpectFixes(ParseNmea(c.text), c);
    }
}

TEST(SidecarTest, GpxTrackPoints) {
    // The second point's 12:20:31.5+02:00 is 10:20:31.5 UTC, one whole second after the first. In
    // the third case, a wpt, a lat of "x", a lat of 91 and a trkptx element all give no fix.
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

// The movie has no sidecar at first, so the source is none. An upper-case .GPS file in the
// bracketed form is then read as kGpsNmea.
TEST(SidecarTest, TheSidecarIsFoundByTheMoviesBaseNameInEitherCase) {
    TempDir dir;
    const std::string movie = dir.Write("trip/FILE0001.MOV", BaseMovie());
    CGpsTrack track;
    EXPECT_EQ(LoadMovieGps(track, movie).kind, GpsSourceKind::kNone);
    // "[0]" puts a bracketed time of 0 before the sentence, which is the .gps form.
    dir.Write("trip/FILE0001.GPS",
              "[0]" + NmeaSentence("GPRMC,102030.00,A,2232.0000,N,11403.0000,E,10.0,90.0,010215,,,A"));
    EXPECT_EQ(LoadMovieGps(track, movie).kind, GpsSourceKind::kGpsNmea);
    // With both files beside the movie, the .nmea file is expected to be chosen, with its path
    // reported.
    dir.Write("trip/FILE0001.nmea", NmeaOf(SampleDrive(3)));
    const GpsSource nmea = LoadMovieGps(track, movie);
    EXPECT_EQ(nmea.kind, GpsSourceKind::kNmea);
    EXPECT_EQ(nmea.path, (dir.path() / "trip/FILE0001.nmea").string());
    EXPECT_EQ(track.count, 3);
}

namespace {

// A NaN field means the file gave no value for it.
struct Point {
    double latitude, longitude, altitude, seconds;
};

// An errorLine of 0 means no error is expected. errorSays is text that the error must contain.
struct GpxCase {
    const char* name;
    std::string text;
    std::vector<std::vector<Point>> segments;
    std::uint64_t errorLine; // 0: well-formed
    std::string errorSays = {};
};

const double kNo = NAN;

// The fields of a point: NaN where the file gave none; an undated point counts its place.
void ExpectPoint(const GpsFix& got, const Point& want) {
    // NaN never equals itself, so an expected NaN is matched with isnan. All other values must be
    // within 1e-9.
    const auto same = [](double a, double b) {
        return std::isnan(b) ? std::isnan(a) : std::fabs(a - b) < 1e-9;
    };
    EXPECT_TRUE(same(got.latitude, want.latitude)) << got.latitude;
    EXPECT_TRUE(same(got.longitude, want.longitude)) << got.longitude;
    EXPECT_TRUE(same(got.altitudeMetres, want.altitude)) << got.altitudeMetres;
    EXPECT_TRUE(same(got.seconds, want.seconds)) << got.seconds;
}

} // namespace

TEST(SidecarTest, GpxIsReadAsXml) {
    const double t = kDay + 37230; // 2015-02-01T10:20:30Z
    const std::string trkseg2 = "<trk><trkseg>\n"
                                "<trkpt lat=\"1.5\" lon=\"2.5\"><time>2015-02-01T10:20:30Z</time></trkpt>\n"
                                "<trkpt lat=\"1.6\" lon=\"2.6\"><time>2015-02-01T10:20:31Z</time></trkpt>\n"
                                "</trkseg><trkseg>\n"
                                "<trkpt lat=\"1.7\" lon=\"2.7\"><time>2015-02-01T10:20:40Z</time></trkpt>\n"
                                "</trkseg></trk>";
    // In the GPX 1.0 case, an unprefixed trkpt inside extensions still counts as the second point,
    // while x:trkpt and x:ele are skipped. Out-of-range points keep their place with NaN
    // coordinates, but exactly -90 and 180 are kept. Cutting trkseg2 at 120 bytes ends four
    // characters into the second point's time, so that point keeps its coordinates and is timed by
    // its index.
    const std::vector<GpxCase> cases = {
        {"elements with a namespace prefix",
         "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:trk><g:trkseg>"
         "<g:trkpt lat=\"1.5\" lon=\"2.5\"><g:ele>7</g:ele><g:time>2015-02-01T10:20:30Z</g:time></g:trkpt>"
         "</g:trkseg></g:trk></g:gpx>",
         {{{1.5, 2.5, 7, t}}},
         0},
        {"GPX 1.0 as the default namespace; a program's own elements are passed over",
         "<gpx xmlns=\"http://www.topografix.com/GPX/1/0\" xmlns:x=\"urn:x\"><trk><trkseg>"
         "<trkpt lat=\"1.5\" lon=\"2.5\"><x:ele>9</x:ele><extensions><x:trkpt lat=\"8\" lon=\"8\"/>"
         "<trkpt lat=\"9\" lon=\"9\"/></extensions></trkpt></trkseg></trk></gpx>",
         {{{1.5, 2.5, kNo, 0}, {9, 9, kNo, 1}}},
         0},
        {"a comment holding a point is no point",
         "<gpx><trk><trkseg><!-- <trkpt lat=\"5\" lon=\"5\"/> -->"
         "<trkpt lat=\"1.5\" lon=\"2.5\"><!-- <ele>3</ele> --></trkpt></trkseg></trk></gpx>",
         {{{1.5, 2.5, kNo, 0}}},
         0},
        {"CDATA, spaces inside tags and around numbers, entities",
         "<gpx><trk><trkseg><trkpt  lat = ' 1.5 '  lon=\"&#50;.5\" ><ele >\n 12.5 </ele >"
         "<time><![CDATA[2015-02-01T10:20:30Z]]></time></trkpt ></trkseg></trk></gpx>",
         {{{1.5, 2.5, 12.5, t}}},
         0},
        {"segments are kept apart",
         "<gpx>" + trkseg2 + "</gpx>",
         {{{1.5, 2.5, kNo, t}, {1.6, 2.6, kNo, t + 1}}, {{1.7, 2.7, kNo, t + 10}}},
         0},
        {"places off the earth have no coordinates; its edges are on it",
         "<gpx><trk><trkseg><trkpt lat=\"90.5\" lon=\"2\"/><trkpt lat=\"1\" lon=\"-180.001\"/>"
         "<trkpt lat=\"-90\" lon=\"180\"/><trkpt lat=\"1e2\" lon=\"1\"/><trkpt lat=\"x\" lon=\"1\"/>"
         "</trkseg></trk></gpx>",
         {{{kNo, kNo, kNo, 0},
           {kNo, kNo, kNo, 1},
           {-90, 180, kNo, 2},
           {kNo, kNo, kNo, 3},
           {kNo, kNo, kNo, 4}}},
         0},
        {"a tag left open: the points before it, and its line",
         "<gpx>\n<trk><trkseg>\n<trkpt lat=\"1.5\" lon=\"2.5\"/>\n<trkpt lat=\"1.6\" lon=\"2.6\">\n"
         "</trkseg></trk></gpx>\n",
         {{{1.5, 2.5, kNo, 0}, {1.6, 2.6, kNo, 1}}},
         5},
        {"a file cut short in a point's time",
         "<gpx>" + trkseg2.substr(0, 120),
         {{{1.5, 2.5, kNo, t}, {1.6, 2.6, kNo, 1}}},
         3},
        {"a prefix that names no namespace", "<gpx>\n\n<g:trk/></gpx>", {}, 3},
        {"an entity declaration is refused before it can expand",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY a \"aaaaaaaaaaaaaaaa\">\n"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n]>\n"
         "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>&b;</ele></trkpt></trkseg></trk></gpx>",
         {},
         3,
         "declares an entity"},
        {"elements nested deeper than any GPX: reading stops there",
         "<gpx><trk><trkseg><trkpt lat=\"1.5\" lon=\"2.5\"/>\n" +
             [] {
                 std::string deep;
                 for (int i = 0; i < 100000; ++i)
                     deep += "<a>";
                 return deep;
             }(),
         {{{1.5, 2.5, kNo, 0}}},
         2,
         "nested more than 256 deep"},
        {"an empty file", "", {}, 1},
        {"no GPX at all", "$GPRMC,102030.00,A", {}, 1},
    };
    for (const GpxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GpxTrack gpx = ReadGpx(c.text);
        EXPECT_EQ(gpx.errorLine, c.errorLine) << gpx.error;
        // Error text must be present exactly when a line is reported.
        EXPECT_EQ(gpx.error.empty(), c.errorLine == 0) << gpx.error;
        // find("") returns 0, so a case with no errorSays passes this check whatever the error
        // says.
        EXPECT_NE(gpx.error.find(c.errorSays), std::string::npos) << gpx.error;
        // ASSERT keeps the loops from reading past the segments that were read.
        ASSERT_EQ(gpx.segments.size(), c.segments.size());
        for (std::size_t s = 0; s < c.segments.size(); ++s) {
            ASSERT_EQ(gpx.segments[s].size(), c.segments[s].size()) << "segment " << s;
            for (std::size_t i = 0; i < c.segments[s].size(); ++i) {
                SCOPED_TRACE("segment " + std::to_string(s) + ", point " + std::to_string(i));
                ExpectPoint(gpx.segments[s][i], c.segments[s][i]);
            }
        }
    }
}

TEST(SidecarTest, ABrokenGpxFileSaysOnWhichLine) {
    TempDir dir;
    const std::string movie = dir.Write("FILE0001.MOV", BaseMovie());
    dir.Write("FILE0001.gpx", "<gpx>\n<trk><trkseg>\n<trkpt lat=\"22.5\" lon=\"114.1\"/>\n"
                              "<trkpt lat=\"22.6\" lon=\"114.2\"/>\n</trk>\n");
    CGpsTrack track;
    const GpsSource source = LoadMovieGps(track, movie);
    EXPECT_EQ(source.kind, GpsSourceKind::kGpx);
    EXPECT_EQ(source.problem, "line 5: mismatched tag");
    // The player still shows the drive up to the break.
    ASSERT_EQ(track.count, 2);
    EXPECT_DOUBLE_EQ(track.records[1].latitude, 22.6);

    const std::string empty = dir.Write("FILE0002.gpx", "<gpx>\n<trk>");
    const GpsSource none = LoadSidecarGps(track, empty);
    EXPECT_EQ(none.kind, GpsSourceKind::kNone);
    EXPECT_EQ(none.path, empty);
    EXPECT_EQ(none.problem, "line 2: no element found");
    // The track held two points before this load, so a failed load is expected to empty it.
    EXPECT_TRUE(track.IsEmpty());
}
