// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Novatek's GPS in MPEG transport streams: streams built here packet by packet, whole and
// damaged in the ways a card damages them, and a real movie from ffmpeg with the GPS
// packets put among its own.
#include "gps/GpsSource.h"
#include "gps/ts/NovatekTsGps.h"
#include "gps/ts/TransportStream.h"
#include "mp4/ByteSource.h"
#include "tests/gps/Mp4Fixture.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace fixture;

namespace {

constexpr std::uint16_t kVideoPid = 0x1011;

// The fields a Novatek camera sends, from the hour on, as the classic block holds them.
std::string GpsBody(const TruthFix& fix, char status = 'A') {
    return FreeGpsBlock(fix, 92, status).substr(48, 44);
}

// A PES of private stream 2 holding the body and, after it, what else the camera sends
// (zeros here).
std::string GpsPes(const std::string& body, std::size_t lengthField = std::size_t(-1),
                   std::uint8_t streamId = kNovatekGpsStreamId) {
    const std::string data = body + std::string(400, '\0');
    const std::size_t length = lengthField == std::size_t(-1) ? data.size() : lengthField;
    return std::string("\0\0\1", 3) + char(streamId) + U16Be(unsigned(length)) + data;
}

struct Packet {
    std::string bytes; // 188 bytes
    int record = -1;   // the GPS record it carries part of
};

// One transport packet; a payload shorter than 184 bytes is padded by an adaptation field.
std::string TsPacket(std::uint16_t pid, bool unitStart, unsigned counter, std::string_view payload) {
    std::string p;
    p += char(0x47);
    p += char((unitStart ? 0x40 : 0) | (pid >> 8 & 0x1F));
    p += char(pid & 0xFF);
    const bool padded = payload.size() < 184;
    p += char((padded ? 0x30 : 0x10) | (counter & 0x0F));
    if (padded) {
        const std::size_t adaptation = 183 - payload.size();
        p += char(adaptation);
        if (adaptation > 0)
            p += std::string(1, '\0') + std::string(adaptation - 1, '\xFF');
    }
    p += payload;
    return p;
}

// A camera's stream: a second of video packets, then one GPS record spread over several
// packets, for each fix.
std::vector<Packet> CameraStream(const std::vector<TruthFix>& fixes,
                                 const std::function<std::string(int)>& pes = {}) {
    std::vector<Packet> packets;
    std::map<std::uint16_t, unsigned> counters;
    const auto add = [&](std::uint16_t pid, bool start, std::string_view payload, int record) {
        packets.push_back({TsPacket(pid, start, counters[pid]++, payload), record});
    };
    for (int i = 0; i < int(fixes.size()); ++i) {
        for (int v = 0; v < 3; ++v)
            add(kVideoPid, v == 0, std::string(184, char(0x47)), -1); // sync bytes in the picture too
        const std::string record = pes ? pes(i) : GpsPes(GpsBody(fixes[std::size_t(i)]));
        // The fields themselves are cut: the first packet ends in the clock, the second in
        // the date, the third in the longitude.
        for (std::size_t at = 0, n = 20; at < record.size(); at += n, n = at < 60 ? 20 : 184)
            add(kNovatekGpsPid, at == 0, std::string_view(record).substr(at, n), i);
    }
    return packets;
}

std::string Join(const std::vector<Packet>& packets, std::size_t timePrefix = 0) {
    std::string out;
    for (const Packet& p : packets)
        out += std::string(timePrefix, '\x11') + p.bytes;
    return out;
}

// The index of the n-th packet of a record.
std::size_t PacketOf(const std::vector<Packet>& packets, int record, int n) {
    for (std::size_t i = 0; i < packets.size(); ++i)
        if (packets[i].record == record && n-- == 0)
            return i;
    return packets.size();
}

struct TsCase {
    const char* name;
    std::function<std::string(const std::vector<TruthFix>&)> build;
    std::vector<int> fixes; // the truth's indexes that must come out, in order
    std::size_t voids = 0;  // records that said the receiver had no fix
};

std::vector<TsCase> Cases() {
    const auto edit = [](std::function<void(std::vector<Packet>&)> change) {
        return [change](const std::vector<TruthFix>& truth) {
            std::vector<Packet> packets = CameraStream(truth);
            change(packets);
            return Join(packets);
        };
    };
    return {
        {"each record spread over three packets among the video's", edit([](auto&) {}), {0, 1, 2, 3, 4}},
        {"192-byte packets with a time before each",
         [](const auto& truth) { return Join(CameraStream(truth), 4); },
         {0, 1, 2, 3, 4}},
        {"a packet lost in a record loses that record only",
         edit([](auto& p) { p.erase(p.begin() + std::ptrdiff_t(PacketOf(p, 2, 1))); }),
         {0, 1, 3, 4}},
        {"a packet lost in a record without a length loses that record only",
         [](const auto& truth) {
             auto packets =
                 CameraStream(truth, [&](int i) { return GpsPes(GpsBody(truth[std::size_t(i)]), 0); });
             packets.erase(packets.begin() + std::ptrdiff_t(PacketOf(packets, 2, 2)));
             return Join(packets);
         },
         {0, 1, 3, 4}},
        {"a packet sent twice is read once",
         edit([](auto& p) {
             const std::size_t i = PacketOf(p, 2, 1);
             p.insert(p.begin() + std::ptrdiff_t(i), p[i]);
         }),
         {0, 1, 2, 3, 4}},
        {"a packet marked in error loses its record",
         edit([](auto& p) { p[PacketOf(p, 1, 2)].bytes[1] |= char(0x80); }),
         {0, 2, 3, 4}},
        {"a scrambled packet loses its record",
         edit([](auto& p) { p[PacketOf(p, 3, 0)].bytes[3] |= char(0x80); }),
         {0, 1, 2, 4}},
        {"an adaptation field longer than its packet loses its record",
         edit([](auto& p) {
             std::string& b = p[PacketOf(p, 4, 2)].bytes;
             b[3] |= char(0x20);
             b[4] = char(184);
         }),
         {0, 1, 2, 3}},
        {"bytes lost inside a record: sync found again after it",
         edit([](auto& p) { p[PacketOf(p, 1, 1)].bytes.resize(100); }),
         {0, 2, 3, 4}},
        {"junk between two records, sync bytes in it",
         edit([](auto& p) {
             p.insert(p.begin() + std::ptrdiff_t(PacketOf(p, 3, 0)), Packet{std::string(77, char(0x47)), -1});
         }),
         {0, 1, 2, 3, 4}},
        {"the file cut in the last record",
         [](const auto& truth) {
             const auto packets = CameraStream(truth);
             return Join(packets).substr(0, PacketOf(packets, 4, 1) * 188 + 50);
         },
         {0, 1, 2, 3}},
        {"the file cut in a packet after the last record",
         [](const auto& truth) {
             auto packets = CameraStream(truth);
             packets.push_back({TsPacket(kVideoPid, true, 9, std::string(184, 'v')).substr(0, 120), -1});
             return Join(packets);
         },
         {0, 1, 2, 3, 4}},
        {"void records give no fix",
         [](const auto& truth) {
             return Join(CameraStream(
                 truth, [&](int i) { return GpsPes(GpsBody(truth[std::size_t(i)], i % 2 ? 'V' : 'A')); }));
         },
         {0, 2, 4},
         2},
        {"a record whose length runs past the next one's start",
         [](const auto& truth) {
             return Join(CameraStream(truth, [&](int i) {
                 return GpsPes(GpsBody(truth[std::size_t(i)]), i == 1 ? 5000 : std::size_t(-1));
             }));
         },
         {0, 2, 3, 4}},
        {"records without a length end where the next begins, the last at the end",
         [](const auto& truth) {
             return Join(
                 CameraStream(truth, [&](int i) { return GpsPes(GpsBody(truth[std::size_t(i)]), 0); }));
         },
         {0, 1, 2, 3, 4}},
        {"another stream on the GPS PID",
         [](const auto& truth) {
             return Join(CameraStream(truth, [&](int i) {
                 return GpsPes(GpsBody(truth[std::size_t(i)]), std::size_t(-1), 0xE0);
             }));
         },
         {}},
        {"a record too short for its fields",
         [](const auto& truth) {
             return Join(CameraStream(
                 truth, [&](int i) { return GpsPes(GpsBody(truth[std::size_t(i)])).substr(0, 40); }));
         },
         {}},
        {"text that begins with the sync byte is no stream",
         [](const auto&) { return std::string("GPS log\n") + std::string(600, 'G'); },
         {}},
    };
}

} // namespace

TEST(TransportStreamGpsTest, RecordsAreReadWholeOrNotAtAll) {
    const auto truth = SampleDrive(5, -33.0500, -70.99995);
    for (const TsCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.build(truth);
        const std::vector<GpsFix> fixes = ReadNovatekTsGps(CMemoryBytes(bytes));
        std::size_t next = 0;
        for (const GpsFix& fix : fixes) {
            if (std::isnan(fix.latitude))
                continue; // a void record, which the track leaves out
            ASSERT_LT(next, c.fixes.size());
            const TruthFix& want = truth[std::size_t(c.fixes[next++])];
            EXPECT_EQ(fix.seconds, want.UnixSeconds());
            EXPECT_TRUE(fix.dated);
            EXPECT_NEAR(fix.latitude, want.latitude, 2e-5);
            EXPECT_NEAR(fix.longitude, want.longitude, 2e-5);
            EXPECT_NEAR(fix.speedKmh, want.speedKmh, 1e-3);
            EXPECT_NEAR(fix.courseDegrees, want.courseDegrees, 1e-3);
        }
        EXPECT_EQ(next, c.fixes.size());
        EXPECT_EQ(fixes.size() - next, c.voids);
    }
}

// A movie ffmpeg makes, with a camera's GPS packets put among its own: the player's order of
// sources finds the track, and never reads the movie as the camera's text log.
TEST(TransportStreamGpsTest, AMoviesTrackComesFromItsGpsStream) {
    TempDir dir;
    const std::string plain = (dir.path() / "plain.TS").string();
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=5:duration=2 "
                                "-c:v mpeg2video -f mpegts '" +
                                plain + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string movie;
    {
        std::ifstream in(plain, std::ios::binary);
        movie.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(movie.size(), 188u * 4);
    ASSERT_EQ(movie.size() % 188, 0u);

    const auto truth = SampleDrive(6);
    std::string withGps;
    const std::vector<Packet> gps = CameraStream(truth);
    std::size_t g = 0, moviePackets = movie.size() / 188;
    for (std::size_t i = 0; i < moviePackets; ++i) {
        withGps += movie.substr(i * 188, 188);
        // The camera's records, spread through the movie in their order.
        for (; g < gps.size() && g * moviePackets <= i * gps.size(); ++g)
            if (gps[g].record >= 0)
                withGps += gps[g].bytes;
    }
    for (; g < gps.size(); ++g)
        if (gps[g].record >= 0)
            withGps += gps[g].bytes;
    const std::string path = dir.Write("DCIM/Movie/2026_0803_113453_001.TS", withGps);

    CGpsTrack track;
    const GpsSource source = LoadMovieGps(track, path);
    EXPECT_EQ(source.kind, GpsSourceKind::kNovatekTs);
    EXPECT_STREQ(GpsSourceName(source.kind), "Novatek TS");
    EXPECT_EQ(source.path, path);
    ASSERT_EQ(track.count, int(truth.size()));
    EXPECT_EQ(track.firstFixUnixSeconds, std::int64_t(truth[0].UnixSeconds()));
    for (int i = 0; i < track.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(track.records[i].latitude, truth[std::size_t(i)].latitude, 2e-5);
        EXPECT_NEAR(track.records[i].longitude, truth[std::size_t(i)].longitude, 2e-5);
        EXPECT_EQ(track.records[i].timeSeconds, i);
    }

    // Without a GPS stream there is no track: the movie is no log.
    EXPECT_EQ(LoadMovieGps(track, plain).kind, GpsSourceKind::kNone);
    EXPECT_TRUE(track.IsEmpty());
}
