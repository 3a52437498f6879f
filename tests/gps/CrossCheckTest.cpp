// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The readers against independent ones from Debian: exiftool for the GPS inside movies,
// gpsbabel for NMEA and GPX, and gpsbabel again for the GPX that the export writes. Both
// must find the same fixes at the same times.
#include "gps/GpsLog.h"
#include "gps/GpsSource.h"
#include "gps/TrackSpeed.h"
#include "gps/export/TrackExport.h"
#include "gps/sidecar/GpxFile.h"
#include "tests/gps/CameraBlockFixture.h"
#include "tests/gps/Mp4Fixture.h"
#include "tests/gps/TrackFixture.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace fixture;

namespace {

std::string RunTool(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

struct PeerFix {
    double latitude, longitude;
};

// Lines of "time,latitude,longitude" where time reads as ISO 8601 once its date's colons
// are dashes; keyed by UTC seconds.
std::map<std::int64_t, PeerFix> ParsePeer(const std::string& text, int timeField, int latField, int lonField,
                                          bool slashDates = false) {
    std::map<std::int64_t, PeerFix> fixes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string f; std::getline(split, f, ',');)
            fields.push_back(f);
        if (int(fields.size()) <= std::max({timeField, latField, lonField}))
            continue;
        std::string when = fields[std::size_t(timeField)];
        if (slashDates) // gpsbabel: "2015/02/01" and "10:20:30" in two fields
            when += "T" + fields[std::size_t(timeField) + 1];
        for (std::size_t i = 0; i < when.size() && i < 10; ++i)
            if (when[i] == ':' || when[i] == '/')
                when[i] = '-';
        if (when.size() > 10 && when[10] == ' ')
            when[10] = 'T';
        const double seconds = ParseIsoTime(when);
        if (!std::isfinite(seconds))
            continue;
        fixes[std::int64_t(std::floor(seconds))] = {std::stod(fields[std::size_t(latField)]),
                                                    std::stod(fields[std::size_t(lonField)])};
    }
    return fixes;
}

void ExpectSameFixes(const CGpsTrack& track, const std::map<std::int64_t, PeerFix>& peer, double tolerance) {
    ASSERT_FALSE(peer.empty()) << "the other reader found nothing";
    EXPECT_EQ(std::size_t(track.count), peer.size());
    for (int i = 0; i < track.count; ++i) {
        const auto when = FixUnixSeconds(track, i);
        ASSERT_TRUE(when);
        const auto found = peer.find(*when);
        ASSERT_NE(found, peer.end()) << "no fix at " << *when << " in the other reader";
        EXPECT_NEAR(track.records[i].latitude, found->second.latitude, tolerance);
        EXPECT_NEAR(track.records[i].longitude, found->second.longitude, tolerance);
    }
}

struct Case {
    const char* name;
    const char* file;
    std::string bytes;
};

// The movie's fixes as exiftool reads them, by time, against the track.
void ExpectSameAsExiftool(const CGpsTrack& track, const std::string& path) {
    const std::string peer = RunTool("exiftool -q -q -ee -n -p '$GPSDateTime,$GPSLatitude,$GPSLongitude' '" +
                                     path + "' 2>/dev/null");
    ExpectSameFixes(track, ParsePeer(peer, 0, 1, 2), 1e-6);
}

} // namespace

TEST(CrossCheckTest, EmbeddedGpsAgreesWithExiftool) {
    const auto drive = SampleDrive(8);
    const auto southWest = SampleDrive(5, -33.05, -70.99995);
    const std::vector<Case> cases = {
        {"freeGPS 32 KB", "a.MP4", FreeGpsMovie(drive, 0x8000)},
        {"freeGPS smallest, full years", "a.MP4", FreeGpsMovie(drive, 92, true)},
        {"freeGPS south and west", "a.MP4", FreeGpsMovie(southWest, 128)},
        {"freeGPS with void records", "a.MP4", FreeGpsMovie(drive, 0x8000, false, {1, 2})},
        {"gps0", "a.MOV", Gps0Movie(drive, std::string(drive.size() * 3, '\x01'))},
        {"gps0 south and west", "a.MOV", Gps0Movie(southWest)},
        {"GPMF", "a.MP4", GpmfMovie(drive)},
        {"GPMF south and west", "a.MP4", GpmfMovie(southWest)},
        // exiftool 12.57 reads the Karma's GLPI but not yet GPS9.
        {"GPMF Karma GLPI", "a.MP4", KarmaMovie(drive)},
        {"GPMF Karma GLPI south and west", "a.MP4", KarmaMovie(southWest)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Write(c.file, c.bytes);
        CGpsTrack track;
        ASSERT_NE(LoadEmbeddedGps(track, path).kind, GpsSourceKind::kNone);
        // exiftool converts the same float32 DDDmm.mmmm values the same way.
        ExpectSameAsExiftool(track, path);
    }
}

TEST(CrossCheckTest, NmeaAndGpxAgreeWithGpsbabel) {
    const auto drive = SampleDrive(8);
    // gpsbabel pairs a GGA with the RMC before it, so the NMEA here gives each second's GGA
    // first; a sentence with a wrong checksum is skipped by both.
    std::string nmea = NmeaOf(drive, true);
    nmea += NmeaSentence("GPRMC,102100.00,A,2200.0000,N,11400.0000,E,1.0,0.0,010215,,,A");
    nmea[nmea.size() - 1] = nmea.back() == '0' ? '1' : '0';
    nmea += "\r\n";
    // XML as other programs write it: a comment holding a point, CDATA, spaces inside tags
    // and two segments.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\n"
        "<!-- <trkpt lat=\"5\" lon=\"5\"><time>2015-02-01T10:00:00Z</time></trkpt> -->\n<trk><trkseg>\n"
        "<trkpt lat=\"22.5\" lon=\"114.1\"><ele >10</ele "
        "><time><![CDATA[2015-02-01T10:20:30Z]]></time></trkpt>\n"
        "<trkpt lat=\"22.6\" lon=\"114.2\"><time>2015-02-01T10:20:31Z</time></trkpt>\n</trkseg><trkseg>\n"
        "<trkpt lat=\"22.7\" lon=\"114.3\" "
        "><time>2015-02-01T10:20:35Z</time></trkpt>\n</trkseg></trk></gpx>\n";
    const std::vector<Case> cases = {
        {"NMEA", "a.nmea", nmea},
        {"GPX", "a.gpx", GpxOf(SampleDrive(8, -33.05, -70.99995))},
        {"GPX with a comment, CDATA and two segments", "b.gpx", xml},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Write(c.file, c.bytes);
        CGpsTrack track;
        ASSERT_NE(LoadSidecarGps(track, path).kind, GpsSourceKind::kNone);
        const std::string format = std::string(c.file).ends_with(".gpx") ? "gpx" : "nmea";
        const std::string csv =
            RunTool("gpsbabel -t -i " + format + " -f '" + path + "' -o unicsv,utc=0 -F - 2>/dev/null");
        // unicsv: No,Latitude,Longitude,...,Date,Time with the date and time last.
        std::istringstream lines(csv);
        std::string header;
        std::getline(lines, header);
        int fields = 0;
        for (char ch : header)
            fields += ch == ',';
        ExpectSameFixes(track, ParsePeer(csv, fields - 1, 1, 2, true), 1e-6);
    }
}

// A camera's log with lines that give no fix among its fixes: gpsbabel must read from the
// export exactly the fixes of the log, at the times the log gives them.
TEST(CrossCheckTest, TheExportOfAGarbledLogAgreesWithGpsbabel) {
    CGpsTrack log;
    ParseGpsLog(log, "14.05.26 10:20:29 A 0.000000,N,0.000000,E\n"
                     "14.05.26 10:20:30 A 22.600000,N,114.100000,E,5.4,89\n"
                     "14.05.26 99:99:99 A 999.0,N,-5000,E,abc,xyz\n"
                     "random text, 45.5, 12.25, over\n"
                     "14.05.26 10:20:32 A 22.600050,S,114.100000,W,5.5,89\n"
                     "14.13.26 10:20:33 A 22.600100,N,114.100000,E,5.6,90\n"
                     "14.05.26 10:20:34 A 22.600150,N,180.500000,E,5.6,90\n"
                     "14.05.26 10:20:35 A 22.600200,N,114.100000,E,5.7,91\n");
    TempDir dir;
    const std::string path = (dir.path() / "trip.gpx").string();
    std::string error;
    ASSERT_TRUE(WriteTrackExport({{"GPS0001.txt", &log}}, ExportFormat::Gpx, path, error)) << error;
    const std::string csv = RunTool("gpsbabel -t -i gpx -f '" + path + "' -o unicsv,utc=0 -F - 2>/dev/null");
    const auto peer = ParsePeer(csv, 3, 1, 2, true); // No,Latitude,Longitude,Date,Time
    const std::int64_t t = 1778754030;               // 2026-05-14T10:20:30Z
    const std::map<std::int64_t, PeerFix> expected = {
        {t, {22.6, 114.1}}, {t + 2, {-22.60005, -114.1}}, {t + 5, {22.6002, 114.1}}};
    ASSERT_EQ(peer.size(), expected.size()) << csv;
    for (const auto& [when, fix] : expected) {
        const auto found = peer.find(when);
        ASSERT_NE(found, peer.end()) << "no fix at " << when << " in\n" << csv;
        EXPECT_NEAR(found->second.latitude, fix.latitude, 1e-7);
        EXPECT_NEAR(found->second.longitude, fix.longitude, 1e-7);
    }
}

// BlackVue's gps box, by time; 70mai Pro's GPS box, which has no clock, record by record:
// exiftool counts each record as a document of its own, void ones included.
TEST(CrossCheckTest, CameraBoxesAgreeWithExiftool) {
    const auto drive = SampleDrive(8);
    const auto southWest = SampleDrive(5, -33.05, -70.99995);
    for (const Case& c : std::vector<Case>{{"BlackVue", "a.MP4", BlackVueMovie(drive)},
                                           {"BlackVue south and west", "a.MP4", BlackVueMovie(southWest)}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Write(c.file, c.bytes);
        CGpsTrack track;
        ASSERT_EQ(LoadEmbeddedGps(track, path).kind, GpsSourceKind::kBlackVue);
        ExpectSameAsExiftool(track, path);
    }

    for (const auto& fixes : {drive, southWest}) {
        // exiftool reads the box in the camera's own small layout (ftyp, moov, GPS , no
        // track's handler before it), and stops at a record of zeros, as the camera ends it.
        std::string records;
        const std::vector<int> voids = {2};
        for (std::size_t i = 0; i < fixes.size(); ++i)
            records += SeventyMaiProRecord(fixes[i], std::uint32_t(i + 1), i == 2 ? 0 : 1);
        records += std::string(36, '\0');
        const std::string movie = Box("ftyp", "isom" + U32Be(0x200) + "isomiso2mp41") +
                                  Box("moov", FullBox("mvhd", 0, std::string(96, '\0'))) +
                                  Box("GPS ", records);
        TempDir dir;
        const std::string path = dir.Write("a.MP4", movie);
        CGpsTrack track;
        ASSERT_EQ(LoadEmbeddedGps(track, path).kind, GpsSourceKind::kSeventyMaiPro);
        std::istringstream peer(
            RunTool("exiftool -q -q -ee -n -p '$GPSLatitude,$GPSLongitude' '" + path + "' 2>/dev/null"));
        std::vector<PeerFix> documents;
        for (std::string line; std::getline(peer, line);) {
            const std::size_t comma = line.find(',');
            if (comma != std::string::npos)
                documents.push_back({std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 1))});
        }
        ASSERT_EQ(documents.size(), fixes.size());
        ASSERT_EQ(std::size_t(track.count), fixes.size() - voids.size());
        for (int i = 0; i < track.count; ++i) {
            // A second a record: the record's time is its place among them.
            const std::size_t document = std::size_t(track.records[i].timeSeconds);
            ASSERT_LT(document, documents.size());
            EXPECT_NE(document, 2u);
            EXPECT_NEAR(track.records[i].latitude, documents[document].latitude, 1e-9);
            EXPECT_NEAR(track.records[i].longitude, documents[document].longitude, 1e-9);
        }
    }
}
