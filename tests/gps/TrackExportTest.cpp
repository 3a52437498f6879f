// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The export of one or more clips' tracks as one trip.
#include "gps/export/TrackExport.h"

#include "gps/GpsLog.h"
#include "gps/TrackFixes.h"
#include "gps/export/DecimalText.h"
#include "tests/support/PowerCutDisk.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace {

// Every fix built here is dated, and speed, altitude and course default to NaN. In the expected
// texts below, a NaN becomes an empty CSV field or an omitted element. These fixes print their
// times with a trailing Z, while times parsed from a camera log print without one.
GpsFix Fix(double seconds, double latitude, double longitude, double speed = NAN, double altitude = NAN,
           double course = NAN) {
    GpsFix f;
    f.seconds = seconds;
    f.dated = true;
    f.latitude = latitude;
    f.longitude = longitude;
    f.speedKmh = speed;
    f.altitudeMetres = altitude;
    f.courseDegrees = course;
    return f;
}

CGpsTrack TrackOf(const std::vector<GpsFix>& fixes) {
    CGpsTrack track;
    FillTrackFromFixes(track, fixes);
    return track;
}

const double t0 = 1422786030; // 2015-02-01T10:20:30Z

} // namespace

// Rows follow the order of the parts, all of a's before b's. Coordinates get seven decimals and
// the other columns two, so -22.50000005 appears as -22.5000001. The log's third line has a
// garbled day field, yet its fix is still exported, dated like the other fixes of the log.
TEST(TrackExportTest, CsvHasOneRowPerFixWithEmptyUnknowns) {
    const CGpsTrack full =
        TrackOf({Fix(t0, 22.5, 114.05, 40.5, 12.25, 90), Fix(t0 + 1, -22.50000005, -114.1, 41, 13, 359.5)});
    CGpsTrack log;
    ParseGpsLog(log, "01.02.15 10:20:30 A 0.000000,N,0.000000,E\n"
                     "01.02.15 10:20:31 A 22.533333,N,114.050000,E\n"
                     "xx.02.15 10:20:33 A 22.533433,N,114.050000,E\n");
    // Each part pairs a name with a pointer to its track, and the tracks must outlive the call.
    const std::string csv = TrackExportText({{"a", &full}, {"b", &log}}, ExportFormat::Csv);
    EXPECT_EQ(csv, "time,latitude,longitude,speed_kmh,altitude_m,heading_deg\n"
                   "2015-02-01T10:20:30Z,22.5000000,114.0500000,40.50,12.25,90.00\n"
                   "2015-02-01T10:20:31Z,-22.5000001,-114.1000000,41.00,13.00,359.50\n"
                   // The log: no fix yet on its first line; a speed derived from 11.1 m in 2 s; no
                   // altitude or course; its times are the camera's clock, in no known zone.
                   "2015-02-01T10:20:31,22.5333330,114.0500000,20.02,,\n"
                   "2015-02-01T10:20:33,22.5334330,114.0500000,20.02,,\n");
}

// Repeats are recognised by equal time and position, so overlap may span several fixes and may
// chain across more than two clips.
TEST(TrackExportTest, ARepeatedBoundaryFixAppearsOnce) {
    const CGpsTrack a = TrackOf({Fix(t0, 1, 1), Fix(t0 + 1, 1, 1.001), Fix(t0 + 2, 1, 1.002)});
    // The camera repeats the last two fixes of the clip before.
    const CGpsTrack b = TrackOf({Fix(t0 + 1, 1, 1.001), Fix(t0 + 2, 1, 1.002), Fix(t0 + 3, 1, 1.003)});
    const CGpsTrack c = TrackOf({Fix(t0 + 3, 1, 1.003), Fix(t0 + 4, 1, 1.004)});
    // Three fixes come from a. b adds only t0+3, because its first two equal a's last two. c adds
    // only t0+4, because its first equals b's last. That makes 3+1+1 = 5.
    EXPECT_EQ(CountExportedFixes({{"a", &a}, {"b", &b}, {"c", &c}}), 5u);
    // A stop at a clip boundary at another time is no repeat.
    const CGpsTrack stopped = TrackOf({Fix(t0 + 5, 1, 1.002), Fix(t0 + 6, 1, 1.002)});
    // stopped's fixes share a's last position but not its time, so both are kept: 3+2 = 5.
    EXPECT_EQ(CountExportedFixes({{"a", &a}, {"s", &stopped}}), 5u);
}

TEST(TrackExportTest, EachFormatHasOnePartPerClip) {
    const CGpsTrack a = TrackOf({Fix(t0, 1, 2, NAN, 100), Fix(t0 + 1, 1.5, 2.5, NAN, 101)});
    const CGpsTrack b = TrackOf({Fix(t0 + 2, 3, 4)});
    // The names hold the characters that GPX, KML and GeoJSON must escape: an ampersand, angle
    // brackets and a double quote.
    const std::vector<ExportPart> parts{{"a & <b>.MP4", &a}, {"c\"d.MP4", &b}};
    const std::string gpx = TrackExportText(parts, ExportFormat::Gpx);
    EXPECT_NE(gpx.find("<gpx version=\"1.1\""), std::string::npos);
    EXPECT_NE(gpx.find("<trkpt lat=\"1.0000000\" "
                       "lon=\"2.0000000\"><ele>100.00</ele><time>2015-02-01T10:20:30Z</time></trkpt>"),
              std::string::npos);
    EXPECT_NE(gpx.find("<name>a &amp; &lt;b&gt;.MP4</name>"), std::string::npos);
    // The GPX is written as several lines rather than one.
    EXPECT_EQ(std::count(gpx.begin(), gpx.end(), '\n') > 0, true);
    // Counts overlapping occurrences by resuming the search one character after each match.
    auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
            ++n;
        return n;
    };
    // Each part becomes its own track segment, even though the times run on across the two clips.
    EXPECT_EQ(count(gpx, "<trkseg>"), 2u);
    const std::string json = TrackExportText(parts, ExportFormat::GeoJson);
    // GeoJSON orders each position as longitude, latitude, then altitude.
    EXPECT_NE(json.find("\"coordinates\":[[2.0000000,1.0000000,100.00],[2.5000000,1.5000000,101.00]]"),
              std::string::npos);
    EXPECT_NE(json.find("\"name\":\"c\\\"d.MP4\""), std::string::npos);
    EXPECT_EQ(count(json, "\"LineString\""), 1u); // the one-fix clip is a point
    EXPECT_EQ(count(json, "\"Point\""), 1u);
    const std::string kml = TrackExportText(parts, ExportFormat::Kml);
    EXPECT_EQ(count(kml, "<Placemark>"), 2u);
    // KML writes each coordinate as lon,lat,alt on a line of its own.
    EXPECT_NE(kml.find("2.0000000,1.0000000,100.00\n2.5000000,1.5000000,101.00\n"), std::string::npos);
}

TEST(TrackExportTest, TheFileIsReplacedWholeOrNotAtAll) {
    TempDir dir;
    const CGpsTrack a = TrackOf({Fix(t0, 1, 2), Fix(t0 + 1, 1.5, 2.5)});
    // The file already exists with other content, so the export must replace it rather than append
    // to it.
    const std::string out = dir.Write("trip.gpx", "old");
    std::string error;
    ASSERT_TRUE(WriteTrackExport({{"a", &a}}, ExportFormat::Gpx, out, error)) << error;
    // The file on disk is byte for byte the text that TrackExportText builds for the same parts
    // and format.
    EXPECT_EQ(ReadFileBytes(out), TrackExportText({{"a", &a}}, ExportFormat::Gpx));
    // A folder is never written into; a missing folder is an error; nothing is left behind.
    std::filesystem::create_directories(dir.path() / "folder.gpx");
    // The target path names an existing directory, so the call fails and fills error.
    EXPECT_FALSE(
        WriteTrackExport({{"a", &a}}, ExportFormat::Gpx, (dir.path() / "folder.gpx").string(), error));
    EXPECT_FALSE(error.empty());
    // Fails because the parent folder "none" does not exist.
    EXPECT_FALSE(
        WriteTrackExport({{"a", &a}}, ExportFormat::Gpx, (dir.path() / "none/x.gpx").string(), error));
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    // Only trip.gpx and folder.gpx remain, which shows that neither failed call left a temporary
    // file in the folder.
    EXPECT_EQ(entries, 2u);
}

// Written, then written over: a power cut right after each leaves the file as just
// written, neither empty nor the one before it. A disk that fails to take the bytes makes
// the export fail, with nothing under the name.
TEST(TrackExportTest, AnExportIsOnTheDiskWhenItSucceeds) {
    TempDir dir;
    PowerCutDisk disk(dir.path() / "disk");
    if (!disk.ready())
        GTEST_SKIP() << "needs root, a loop device and e2fsprogs for a disk of its own";
    const CGpsTrack first = TrackOf({Fix(t0, 1, 2), Fix(t0 + 1, 1.5, 2.5)});
    const CGpsTrack second = TrackOf({Fix(t0 + 60, 3, 4), Fix(t0 + 61, 3.5, 4.5), Fix(t0 + 62, 3.6, 4.6)});
    const std::string out = (disk.folder() / "trip.gpx").string();
    std::string error;
    // The same path is written twice, the second time over the first.
    for (const CGpsTrack* track : {&first, &second}) {
        ASSERT_TRUE(WriteTrackExport({{"a", track}}, ExportFormat::Gpx, out, error)) << error;
        // AfterPowerCut reads the named file as the disk holds it after a simulated power cut.
        EXPECT_EQ(disk.AfterPowerCut("trip.gpx"), TrackExportText({{"a", track}}, ExportFormat::Gpx));
    }

    TempDir other;
    // A disk made to fail its writes. Unlike the first disk, it must be available, or the test
    // fails.
    PowerCutDisk failing(other.path() / "disk", PowerCutDisk::kFailing);
    ASSERT_TRUE(failing.ready());
    const std::string lost = (failing.folder() / "trip.gpx").string();
    // error holds the system's text for the failing errno.
    EXPECT_FALSE(WriteTrackExport({{"a", &first}}, ExportFormat::Gpx, lost, error));
    // Which of the two depends on the kernel.
    EXPECT_TRUE(error == std::strerror(ENOSPC) || error == std::strerror(EIO)) << error;
    EXPECT_FALSE(std::filesystem::exists(lost));
}

TEST(TrackExportTest, NumbersAndTimesAreWrittenAsPrintfWould) {
    // The fixed seed makes the 100000 random angles the same on every run.
    std::mt19937_64 random(19);
    std::uniform_real_distribution<double> degrees(-180, 180);
    char mine[kDecimalTextMax], theirs[kDecimalTextMax];
    // The list includes exact binary halves such as 0.5, 2.5 and 0.125, where WriteDecimal must
    // round exactly as printf does. It also includes very large, tiny and negative-zero values.
    std::vector<double> values = {0.0,       -0.0, 0.5,          1.5, 2.5,    -2.5,       0.125,     114.05,
                                  22.533333, 1e-9, 2147483647.5, 5e9, -1e300, 0.00000005, 0.00000015};
    for (int i = 0; i < 100000; ++i)
        values.push_back(degrees(random));
    for (double v : values)
        for (int decimals : {0, 2, 7}) {
            // WriteDecimal returns the number of characters it wrote into mine. No terminator is
            // relied on.
            const std::size_t n = WriteDecimal(v, decimals, mine);
            std::snprintf(theirs, sizeof theirs, "%.*f", decimals, v);
            ASSERT_EQ(std::string(mine, n), theirs) << v << " with " << decimals;
        }
    for (std::int64_t t :
         {std::int64_t(0), std::int64_t(951782400), std::int64_t(1422786030), std::int64_t(4102444799)}) {
        const std::time_t when = t;
        std::tm utc{};
        // Builds the reference text with POSIX gmtime_r and strftime in the same ISO form, ending
        // in Z, that WriteIsoUtc must produce.
        gmtime_r(&when, &utc);
        std::strftime(theirs, sizeof theirs, "%Y-%m-%dT%H:%M:%SZ", &utc);
        EXPECT_EQ(std::string(mine, WriteIsoUtc(t, mine)), theirs);
    }
}

// A camera's log with garbled lines among its fixes: only the fixes are exported, at their
// own times (the camera's clock, so with no zone), with the speed and heading it logged.
TEST(TrackExportTest, ALogsGarbledLinesAreNoPointsOfTheExport) {
    CGpsTrack log;
    // The first line is the zero position, the third is out of range everywhere, the fourth is not
    // a fix, and the fifth has a latitude of 95. Only the second and the last remain.
    ParseGpsLog(log, "14.05.26 10:20:29 A 0.000000,N,0.000000,E\n"
                     "14.05.26 10:20:30 A 22.600000,N,114.100000,E,5.4,89\n"
                     "14.05.26 99:99:99 A 999.0,N,-5000,E,abc,xyz\n"
                     "random text, not, a fix at all\n"
                     "14.05.26 10:20:32 A 95.000000,N,114.100000,E,5.5,89\n"
                     "14.05.26 10:20:33 A 22.600100,N,114.100000,E,5.6,90\n");
    EXPECT_EQ(TrackExportText({{"a", &log}}, ExportFormat::Csv),
              "time,latitude,longitude,speed_kmh,altitude_m,heading_deg\n"
              "2026-05-14T10:20:30,22.6000000,114.1000000,5.40,,89.00\n"
              "2026-05-14T10:20:33,22.6001000,114.1000000,5.60,,90.00\n");
    // Without an altitude the trkpt has no ele element, and the log's zone-less time is written
    // without a Z.
    EXPECT_EQ(TrackExportText({{"a", &log}}, ExportFormat::Gpx),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<gpx version=\"1.1\" creator=\"Rovana\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
              "  <trk>\n    <name>a</name>\n    <trkseg>\n"
              "      <trkpt lat=\"22.6000000\" lon=\"114.1000000\"><time>2026-05-14T10:20:30</time></trkpt>\n"
              "      <trkpt lat=\"22.6001000\" lon=\"114.1000000\"><time>2026-05-14T10:20:33</time></trkpt>\n"
              "    </trkseg>\n  </trk>\n</gpx>\n");
    // The count agrees with the two rows exported above.
    EXPECT_EQ(CountExportedFixes({{"a", &log}}), 2u);
}

TEST(TrackExportTest, TheFormatComesFromTheNamesExtension) {
    struct Case {
        const char* path;
        bool known;
        ExportFormat format;
    };
    // The extension is matched without regard to case, and only on the last dot of the final path
    // component. A component that is only a dot and an extension counts as no extension, and both
    // json and geojson mean GeoJSON.
    const Case cases[] = {
        {"track.csv", true, ExportFormat::Csv},
        {"/home/me/trip.GPX", true, ExportFormat::Gpx},
        {"a.b/trip.Kml", true, ExportFormat::Kml},
        {"trip.geojson", true, ExportFormat::GeoJson},
        {"trip.json", true, ExportFormat::GeoJson},
        {"trip.gpx.txt", false, {}},
        {"trip", false, {}},
        {"trip.", false, {}},
        {"out.csv/trip", false, {}},
        {".gpx", false, {}},
        {"dir/.csv", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // format is set beforehand. For unknown paths its value afterwards is not checked.
        ExportFormat format = ExportFormat::Gpx;
        EXPECT_EQ(ExportFormatOfPath(c.path, format), c.known);
        if (c.known) {
            EXPECT_EQ(format, c.format);
        }
    }
}
