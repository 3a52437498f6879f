// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipexport/ChannelExport.h"
#include "clipexport/RangeExport.h"
#include "clipexport/RangePieces.h"
#include "clipexport/RangeTrack.h"
#include "gps/GpsLog.h"
#include "gps/GpsSource.h"
#include "gps/mp4/Gps0Track.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

#ifndef ROVANA_SOURCE_DIR
#define ROVANA_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;

namespace {

std::string Shell(const std::string& command, int* status = nullptr) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        const int rc = ::pclose(pipe);
        if (status)
            *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    return out;
}

std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

struct Packet {
    std::string type, hash;
    double pts = NAN, dts = NAN, duration = NAN;
    bool key = false;
};

// Every packet of a movie as ffprobe reads it, in file order.
std::vector<Packet> Packets(const std::string& movie) {
    const std::string text =
        Shell("ffprobe -v error -show_data_hash MD5 -show_entries "
              "packet=codec_type,pts_time,dts_time,duration_time,flags,data_hash -of flat " +
              Quote(movie));
    std::map<int, Packet> byIndex;
    std::istringstream lines(text);
    std::string line;
    const std::regex field(R"re(packets\.packet\.(\d+)\.(\w+)="?([^"]*)"?)re");
    for (std::smatch m; std::getline(lines, line);) {
        if (!std::regex_match(line, m, field))
            continue;
        Packet& p = byIndex[std::stoi(m[1])];
        const std::string name = m[2], value = m[3];
        if (name == "codec_type")
            p.type = value;
        else if (name == "data_hash")
            p.hash = value;
        else if (name == "pts_time" && value != "N/A")
            p.pts = std::stod(value);
        else if (name == "dts_time" && value != "N/A")
            p.dts = std::stod(value);
        else if (name == "duration_time" && value != "N/A")
            p.duration = std::stod(value);
        else if (name == "flags")
            p.key = value.find('K') != std::string::npos;
    }
    std::vector<Packet> packets;
    for (auto& [index, p] : byIndex)
        packets.push_back(p);
    return packets;
}

std::vector<Packet> OfType(const std::vector<Packet>& packets, const std::string& type) {
    std::vector<Packet> kept;
    std::copy_if(packets.begin(), packets.end(), std::back_inserter(kept),
                 [&](const Packet& p) { return p.type == type; });
    return kept;
}

double Duration(const std::string& movie) {
    const std::string text =
        Shell("ffprobe -v error -show_entries format=duration -of csv=p=0 " + Quote(movie));
    return text.empty() ? 0 : std::stod(text);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A camera's card of three clips of one drive, 8 s each at 30 pictures a second, a key
// frame every second, AAC sound, with their GPS logs (a fix a second), made once.
class ClipExportTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_card = new TempDir();
        const std::string script = std::string(ROVANA_SOURCE_DIR) + "/scripts/make-demo-card.sh";
        int status = -1;
        Shell("bash " + Quote(script) + " " + Quote(s_card->path().string()) + " 8 >/dev/null 2>&1; echo",
              &status);
        for (int n = 1; n <= 3; ++n) {
            const std::string path =
                (s_card->path() / "DCIM/100MEDIA" / ("AMBA000" + std::to_string(n) + ".MOV")).string();
            s_movies.push_back({path, MovieSeconds(path)});
        }
    }
    static void TearDownTestSuite() {
        delete s_card;
        s_card = nullptr;
        s_movies.clear();
    }
    void SetUp() override {
        for (const MovieOnTimeline& movie : s_movies)
            if (movie.seconds <= 0)
                GTEST_SKIP() << "ffmpeg could not make the clips";
    }

    static RangeExportRequest Request(double from, double to, const std::string& target) {
        RangeExportRequest request;
        request.pieces = PiecesOfTimeline(s_movies, from, to);
        request.target = target;
        return request;
    }

    static TempDir* s_card;
    static std::vector<MovieOnTimeline> s_movies;
    TempDir m_out;
};

TempDir* ClipExportTest::s_card = nullptr;
std::vector<MovieOnTimeline> ClipExportTest::s_movies;

// The packets a player shows: none of the sound encoder's priming before time 0.
std::vector<Packet> Shown(const std::vector<Packet>& packets) {
    std::vector<Packet> shown;
    std::copy_if(packets.begin(), packets.end(), std::back_inserter(shown),
                 [](const Packet& p) { return !(p.pts < -1e-6); });
    return shown;
}

// Where run occurs in all, or -1.
long Find(const std::vector<Packet>& all, const std::vector<Packet>& run) {
    for (std::size_t at = 0; at + run.size() <= all.size(); ++at)
        if (std::equal(run.begin(), run.end(), all.begin() + long(at),
                       [](const Packet& a, const Packet& b) { return a.hash == b.hash; }))
            return long(at);
    return -1;
}

TEST_F(ClipExportTest, RangeAcrossThreeClipsIsTheSourcePacketsWithItsTrack) {
    const double from = 5.5, to = s_movies[0].seconds + s_movies[1].seconds + 2.5;
    const std::string out = (m_out.path() / "incident.mp4").string();
    double lastProgress = 0;
    RangeExportRequest request = Request(from, to, out);
    request.progress = [&](double done) {
        EXPECT_GE(done, lastProgress);
        lastProgress = done;
    };
    const RangeExportResult result = ExportRange(request);
    ASSERT_TRUE(result.written) << result.message;
    EXPECT_EQ(lastProgress, 1.0);

    const std::vector<Packet> written = Packets(out);
    std::map<std::string, double> shownAt, shownInSource;   // each stream's first packet
    std::map<std::string, double> joinedAt, joinedInSource; // and the second clip's
    for (const std::string type : {"video", "audio"}) {
        SCOPED_TRACE(type);
        const std::vector<Packet> got = OfType(written, type);
        const std::vector<Packet> first = OfType(Packets(s_movies[0].path), type);
        const std::vector<Packet> second = Shown(OfType(Packets(s_movies[1].path), type));
        const std::vector<Packet> third = Shown(OfType(Packets(s_movies[2].path), type));
        // The first clip from where the movie starts to its end, the second whole, the
        // start of the third (their sound without the encoder's priming before 0): byte for
        // byte, nothing left out, nothing twice.
        const long start = Find(first, {got.front()});
        ASSERT_GE(start, 0);
        shownAt[type] = got.front().pts;
        shownInSource[type] = first[std::size_t(start)].pts;
        const std::size_t fromFirst = first.size() - std::size_t(start);
        ASSERT_GT(got.size(), fromFirst);
        joinedAt[type] = got[fromFirst].pts;
        joinedInSource[type] = second.front().pts;
        ASSERT_GT(got.size(), fromFirst + second.size());
        const std::size_t fromThird = got.size() - fromFirst - second.size();
        std::vector<Packet> expected(first.begin() + start, first.end());
        expected.insert(expected.end(), second.begin(), second.end());
        expected.insert(expected.end(), third.begin(), third.begin() + long(fromThird));
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i].hash, expected[i].hash) << "packet " << i;
        // It starts at the key frame at or before In, less than a second before it, and
        // the third clip is cut at Out.
        if (type == std::string("video")) {
            EXPECT_TRUE(first[std::size_t(start)].key);
            EXPECT_LE(first[std::size_t(start)].pts, 5.5);
            EXPECT_GT(first[std::size_t(start)].pts, 4.5);
            EXPECT_NEAR(third[fromThird - 1].dts, 2.5, 0.1);
        }
        // Decode times run on across the joins with no gap and no repeat: each packet
        // follows the one before by that one's length in its movie.
        for (std::size_t i = 1; i < got.size(); ++i)
            ASSERT_NEAR(got[i].dts - got[i - 1].dts, expected[i - 1].duration, 1e-3) << "packet " << i;
    }
    // The sound keeps its place against the pictures, at the start and across a join.
    EXPECT_NEAR(joinedAt["audio"] - joinedAt["video"], joinedInSource["audio"] - joinedInSource["video"],
                0.002);
    EXPECT_NEAR(shownAt["audio"] - shownAt["video"], shownInSource["audio"] - shownInSource["video"], 0.002);
    EXPECT_NEAR(Duration(out), to - from, 1.0); // within one key frame's distance

    int status = -1;
    const std::string discovered = Shell("gst-discoverer-1.0 " + Quote(out) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << discovered;
    EXPECT_NE(discovered.find(": H.264"), std::string::npos) << discovered;
    EXPECT_NE(discovered.find(": MPEG-4 AAC"), std::string::npos) << discovered;

    // The range's fixes and no others: 09:30:05 to 09:30:18, beside the movie and in it.
    ASSERT_EQ(result.gpxPath, (m_out.path() / "incident.gpx").string());
    const std::string gpx = ReadFileBytes(result.gpxPath);
    EXPECT_EQ(Count(gpx, "<trkpt "), 14) << gpx;
    EXPECT_EQ(result.fixes, 14u);
    EXPECT_NE(gpx.find("<time>2026-05-14T09:30:05"), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("<time>2026-05-14T09:30:18"), std::string::npos) << gpx;
    EXPECT_EQ(gpx.find("T09:30:04"), std::string::npos);
    EXPECT_EQ(gpx.find("T09:30:19"), std::string::npos);

    const std::string exif = Shell("exiftool -ee -G3 -n -GPSDateTime -GPSLatitude " + Quote(out));
    EXPECT_EQ(Count(exif, "GPS Latitude"), 14) << exif;
    EXPECT_NE(exif.find("2026:05:14 09:30:05Z"), std::string::npos) << exif;
    EXPECT_NE(exif.find("2026:05:14 09:30:18Z"), std::string::npos) << exif;

    CGpsTrack readBack;
    const GpsSource source = LoadMovieGps(readBack, out);
    EXPECT_EQ(source.kind, GpsSourceKind::kGps0);
    EXPECT_EQ(readBack.count, 14);
    EXPECT_NEAR(readBack.records[0].latitude, 22.5392, 1e-3);
}

TEST_F(ClipExportTest, CancelHalfwayLeavesNothing) {
    std::atomic<bool> cancel{false};
    RangeExportRequest request = Request(0, 24, (m_out.path() / "cut.mp4").string());
    request.cancel = &cancel;
    request.progress = [&](double done) {
        if (done >= 0.5)
            cancel = true;
    };
    const RangeExportResult result = ExportRange(request);
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(cancel.load());
    EXPECT_EQ(FilesIn(m_out.path()), std::vector<std::string>{});
}

TEST_F(ClipExportTest, FullDiskSaysTheSpaceNeededAndLeavesNothing) {
    FullDisk disk(m_out.path() / "card");
    if (disk.expectedError() != ENOSPC)
        GTEST_SKIP() << "a small file system can be mounted only as root";
    const RangeExportResult result = ExportRange(Request(2, 20, (disk.folder() / "cut.mp4").string()));
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.cancelled);
    EXPECT_NE(result.message.find("Not enough space on the disk for cut.mp4: it needs "), std::string::npos)
        << result.message;
    EXPECT_NE(result.message.find(" MB"), std::string::npos) << result.message;
    EXPECT_EQ(FilesIn(disk.folder()), std::vector<std::string>{});
}

// The disk fills up while the movie is written (another program took the room): the
// write that fails is told as a full disk, with what the movie needs, and nothing stays.
TEST_F(ClipExportTest, ADiskThatFillsUpMeanwhileSaysTheSpaceNeededAndLeavesNothing) {
    const fs::path folder = m_out.path() / "card";
    fs::create_directories(folder);
    if (geteuid() != 0 || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=32m") != 0)
        GTEST_SKIP() << "a small file system can be mounted only as root";
    bool filled = false;
    RangeExportRequest request = Request(0, 20, (folder / "cut.mp4").string());
    request.progress = [&](double) {
        if (filled)
            return;
        filled = true;
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(1 << 16, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    };
    const RangeExportResult result = ExportRange(request);
    const std::vector<std::string> left = FilesIn(folder);
    ::umount2(folder.c_str(), MNT_DETACH);
    EXPECT_TRUE(filled);
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.message.find("Not enough space on the disk for cut.mp4: it needs "), std::string::npos)
        << result.message;
    EXPECT_EQ(left, std::vector<std::string>{"filler"});
}

TEST_F(ClipExportTest, AnExistingFileIsNeverReplaced) {
    for (const std::string name : {"taken.mp4", "taken.gpx"}) {
        SCOPED_TRACE(name);
        TempDir out;
        const std::string existing = out.Write(name, "mine");
        const RangeExportResult result = ExportRange(Request(1, 3, (out.path() / "taken.mp4").string()));
        EXPECT_FALSE(result.written);
        EXPECT_NE(result.message.find(name + " exists already; it is not replaced"), std::string::npos)
            << result.message;
        EXPECT_EQ(ReadFileBytes(existing), "mine");
        EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{name});
    }
}

// The stretch of a timeline of movies played in turn, as stretches of each movie.
TEST(RangePiecesTest, TimelineOfMoviesPlayedInTurn) {
    const std::vector<MovieOnTimeline> movies{{"a", 10}, {"b", 10}, {"c", 5}};
    struct Case {
        double from, to;
        std::vector<std::tuple<std::string, double, double>> pieces;
    } cases[] = {
        {2, 4, {{"a", 2, 4}}},
        {8, 22, {{"a", 8, 10}, {"b", 0, 10}, {"c", 0, 2}}},
        {10, 20, {{"b", 0, 10}}},
        {0, 100, {{"a", 0, 10}, {"b", 0, 10}, {"c", 0, 5}}},
        {30, 40, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::tuple<std::string, double, double>> got;
        for (const ClipPiece& p : PiecesOfTimeline(movies, c.from, c.to))
            got.emplace_back(p.path, p.inSeconds, p.outSeconds);
        EXPECT_EQ(got, c.pieces) << c.from << ".." << c.to;
    }
}

// A marked stretch of the drive's clock falls on the movies where the player shows it.
TEST(RangePiecesTest, TripRangeOnTheClipsMovies) {
    Trip trip;
    for (int c = 0; c < 2; ++c) {
        TripClip clip;
        clip.path = c == 0 ? "a" : "b";
        for (int i = 0; i < 60; ++i)
            clip.seconds.push_back(c * 61 + i); // the second clip starts a second after the first's last fix
        trip.clips.push_back(clip);
    }
    // Movies of 120 s: two seconds of movie a fix.
    const std::vector<ClipPiece> pieces = PiecesOfTripRange(trip, {50, 70}, {120, 120});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].path, "a");
    EXPECT_DOUBLE_EQ(pieces[0].inSeconds, 100);
    EXPECT_DOUBLE_EQ(pieces[0].outSeconds, 120);
    EXPECT_EQ(pieces[1].path, "b");
    EXPECT_DOUBLE_EQ(pieces[1].inSeconds, 0);
    EXPECT_DOUBLE_EQ(pieces[1].outSeconds, 18);
    EXPECT_TRUE(PiecesOfTripRange(trip, {200, 300}, {120, 120}).empty());

    // A clip without GPS between two goes in whole; at an end of the range it stays out.
    TripClip dark;
    dark.path = "dark";
    trip.clips.insert(trip.clips.begin() + 1, dark);
    std::vector<std::string> paths;
    for (const ClipPiece& p : PiecesOfTripRange(trip, {50, 70}, {120, 30, 120}))
        paths.push_back(p.path + " " + std::to_string(int(p.inSeconds)) + "-" +
                        std::to_string(int(p.outSeconds)));
    EXPECT_EQ(paths, (std::vector<std::string>{"a 100-120", "dark 0-30", "b 0-18"}));
    trip.clips.push_back(dark);
    EXPECT_EQ(PiecesOfTripRange(trip, {70, 500}, {120, 30, 120, 30}).size(), 1u);
}

// The boxes written into the movie give back the fixes, with the G-sensor's readings,
// as the camera layout's reader takes them; fixes without a date cannot go in.
TEST(Gps0BoxesTest, TheFixesComeBackAsTheyWent) {
    std::vector<GpsFix> fixes;
    for (int i = 0; i < 3; ++i) {
        GpsFix fix;
        fix.seconds = UtcSeconds(2026, 5, 14, 9, 30, i);
        fix.dated = true;
        fix.latitude = -33.8688 + i * 1e-4;
        fix.longitude = 151.2093 - i * 1e-4;
        fix.speedKmh = 40 + i;
        fix.altitudeMetres = 12 + i;
        fix.courseDegrees = 90 + 2 * i;
        fix.hasAcceleration = true;
        fix.acceleration = {0.25f * float(i), -0.5f, 1.0f};
        fixes.push_back(fix);
    }
    CGpsTrack track;
    ASSERT_TRUE(FillTrackFromFixes(track, fixes));
    const std::string boxes = Gps0Boxes({&track});
    ASSERT_EQ(boxes.size(), 8 + 3 * 32 + 8 + 3 * 3);
    ASSERT_EQ(boxes.substr(4, 4), "gps0");
    ASSERT_EQ(boxes.substr(8 + 96 + 4, 4), "gsen");
    const std::vector<GpsFix> back =
        ParseGps0(std::string_view(boxes).substr(8, 96), std::string_view(boxes).substr(8 + 96 + 8));
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].seconds, fixes[i].seconds);
        EXPECT_NEAR(back[i].latitude, fixes[i].latitude, 1e-9);
        EXPECT_NEAR(back[i].longitude, fixes[i].longitude, 1e-9);
        EXPECT_EQ(back[i].speedKmh, fixes[i].speedKmh);
        EXPECT_EQ(back[i].altitudeMetres, fixes[i].altitudeMetres);
        EXPECT_EQ(back[i].courseDegrees, fixes[i].courseDegrees);
        EXPECT_EQ(back[i].acceleration.x, fixes[i].acceleration.x);
        EXPECT_EQ(back[i].acceleration.y, fixes[i].acceleration.y);
        EXPECT_EQ(back[i].acceleration.z, fixes[i].acceleration.z);
    }

    // Without dates the fixes cannot be told in this layout.
    for (GpsFix& fix : fixes) {
        fix.dated = false;
        fix.seconds = 34200 + (&fix - fixes.data());
    }
    CGpsTrack undated;
    ASSERT_TRUE(FillTrackFromFixes(undated, fixes));
    EXPECT_EQ(Gps0Boxes({&undated}), "");
}

// A camera's log keeps the camera's own clock: the stretch of it does too, so that its GPX
// carries no UTC zone the camera never gave.
TEST(RangeTrackTest, TheStretchOfACamerasClockKeepsTheCamerasClock) {
    CGpsTrack log;
    ParseGpsLog(log, "14.05.26 09:30:00 A 22.500000,N,114.000000,E\n"
                     "14.05.26 09:30:01 A 22.500100,N,114.000000,E\n"
                     "14.05.26 09:30:02 A 22.500200,N,114.000000,E\n");
    ASSERT_TRUE(log.cameraLocalTime);
    const auto within = TrackWithin(log, 3, 1, 3);
    ASSERT_GT(within->count, 0);
    EXPECT_TRUE(within->cameraLocalTime);
}

} // namespace

// Two recordings of a camera with two lenses, 6 s each, a key frame a second; each rear
// started 2 s after its front.
class ChannelExportTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B"})
            for (const auto& [mark, source] : {std::pair{"F", "testsrc2"}, std::pair{"R", "smptebars"}}) {
                const std::string path = (m_card.path() / (std::string(name) + "_" + mark + ".MP4")).string();
                Shell("ffmpeg -v error -f lavfi -i " + std::string(source) +
                      "=size=160x120:rate=30 -t 6 -c:v libx264 -preset ultrafast -g 30 -pix_fmt yuv420p " +
                      Quote(path) + " 2>&1");
                if (MovieSeconds(path) <= 0)
                    GTEST_SKIP() << "ffmpeg could not make the recordings";
                (std::string(mark) == "F" ? m_fronts : m_rears).push_back(path);
            }
        m_others = [this](const std::string& main) {
            for (std::size_t r = 0; r < m_fronts.size(); ++r)
                if (m_fronts[r] == main)
                    return std::vector<PieceChannel>{{m_rears[r], "R", 2.0}};
            return std::vector<PieceChannel>{};
        };
    }

    RangeExportRequest Request(const std::string& name) {
        RangeExportRequest request;
        request.pieces = PiecesOfTimeline({{m_fronts[0], 6}, {m_fronts[1], 6}}, 3, 9);
        request.target = (m_out.path() / name).string();
        return request;
    }

    TempDir m_card, m_out;
    std::vector<std::string> m_fronts, m_rears;
    OtherChannels m_others;
};

TEST_F(ChannelExportTest, EachChannelIsItsOwnMovieOfTheSameMoments) {
    const RangeExportResult result = ExportAllChannels(Request("CLIP.MP4"), m_others);
    ASSERT_TRUE(result.written) << result.message;
    const std::string front = (m_out.path() / "CLIP.MP4").string(),
                      rear = (m_out.path() / "CLIP_R.MP4").string();
    EXPECT_EQ(result.channelMovies, std::vector<std::string>{rear});
    EXPECT_NEAR(Duration(rear), Duration(front), 1.0);
    // The rear's 3 s..9 s of the drive: its first movie from 1 s on, its second up to 1 s.
    std::vector<Packet> expected;
    for (std::size_t r = 0; r < 2; ++r)
        for (const Packet& p : OfType(Packets(m_rears[r]), "video"))
            if (r == 0 ? p.pts >= 1 - 1e-3 : p.pts < 1 - 1e-3)
                expected.push_back(p);
    const std::vector<Packet> written = OfType(Packets(rear), "video");
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(Find(written, expected), 0);
}

TEST_F(ChannelExportTest, ARearNameTakenOrACancelLeavesNoChannelWritten) {
    const std::string taken = (m_out.path() / "TAKEN_R.MP4").string();
    std::ofstream(taken) << "mine";
    EXPECT_FALSE(ExportAllChannels(Request("TAKEN.MP4"), m_others).written);
    EXPECT_EQ(FilesIn(m_out.path()), std::vector<std::string>{"TAKEN_R.MP4"});
    EXPECT_EQ(Shell("cat " + Quote(taken)), "mine");

    std::atomic<bool> cancel{false};
    RangeExportRequest request = Request("CUT.MP4");
    request.cancel = &cancel;
    request.progress = [&](double done) { cancel = cancel || done >= 0.75; }; // in the rear's
    const RangeExportResult result = ExportAllChannels(request, m_others);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(FilesIn(m_out.path()), std::vector<std::string>{"TAKEN_R.MP4"});
}
