// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The GPS that cameras keep in a timed-metadata track of the movie (SigmaStar, Thinkware,
// Vueroid, GoPro's GPS9 and the Karma drone's GLPI), built here from one set of true fixes:
// each movie must give those fixes back, field by field, through the player's order of
// sources, and name its kind.
#include "gps/GpsSource.h"
#include "gps/mp4/Gpmf.h"
#include "gps/mp4/ThinkwareText.h"
#include "tests/gps/TrackFixture.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

struct Tolerance {
    double degrees;  // latitude and longitude
    double speed;    // channel1, 0.01 km/h; negative: the source has no speed
    double course;   // channel3, 0.01 degrees; negative: no course
    double altitude; // channel2, cm; negative: no altitude
    bool acceleration;
};

struct CameraCase {
    const char* name;
    GpsSourceKind kind;
    const char* kindName;
    std::vector<TruthFix> truth; // the fixes the movie must give, in order
    std::function<std::string()> movie;
    Tolerance tolerance;
    std::function<void(const CGpsTrack&)> alsoCheck = {};
};

constexpr double kYear2015 = 1420070400;

std::vector<TruthFix> Take(const std::vector<TruthFix>& fixes, std::vector<int> indexes) {
    std::vector<TruthFix> out;
    for (int i : indexes)
        out.push_back(fixes[std::size_t(i)]);
    return out;
}

// Thinkware writes many readings a sample and an RMC now and then.
std::vector<std::string> ThinkwareSamples(const std::vector<TruthFix>& fixes) {
    std::vector<std::string> samples;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        std::string rmc = ThinkwareRmc(fixes[i]);
        std::string text = "0;1;0.02;-0.98;0.11;" + std::to_string(40 + i) + ";";
        if (i == 2) {
            // A damaged checksum and a sentence without one: neither is a fix.
            std::string bad = rmc;
            bad.back() = bad.back() == '0' ? '1' : '0';
            text += bad + ";" + rmc.substr(0, rmc.find('*')) + ";";
        } else {
            text += rmc + ";";
        }
        text += "GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*33;12.0;0";
        samples.push_back(ThinkwareSample(text));
    }
    samples.push_back(ThinkwareSample(""));
    return samples;
}

std::vector<CameraCase> Cases() {
    const auto drive = SampleDrive(6);
    const auto southWest = SampleDrive(5, -33.0500, -70.99995);
    return {
        {"SigmaStar ssmd, rows without a fix before and among the fixes",
         GpsSourceKind::kSsmd,
         "SigmaStar ssmd",
         Take(drive, {1, 2, 4, 5}),
         [drive] {
             std::vector<std::string> samples;
             for (std::size_t i = 0; i < drive.size(); ++i)
                 samples.push_back(SsmdSample(drive[i], i != 0 && i != 3));
             return SampleTrackMovie("meta", "ssmd", samples);
         },
         {1e-9, 50, 100, 50, false}},
        {"SigmaStar ssmd, south and west, a no-fix row in January's month 0",
         GpsSourceKind::kSsmd,
         "SigmaStar ssmd",
         southWest,
         [southWest] {
             TruthFix january = southWest[0];
             january.month = 1;
             std::vector<std::string> samples = {SsmdSample(january, false, 23)};
             for (const TruthFix& f : southWest)
                 samples.push_back(SsmdSample(f));
             return SampleTrackMovie("meta", "ssmd", samples);
         },
         {1e-9, 50, 100, 50, false}},
        {"Thinkware, RMC among the readings, checksums checked",
         GpsSourceKind::kThinkware,
         "Thinkware tx3g",
         Take(drive, {0, 1, 3, 4, 5}),
         [drive] { return SampleTrackMovie("sbtl", "tx3g", ThinkwareSamples(drive)); },
         {1e-6, 2, 1, -1, false}},
        {"Vueroid, twenty samples a second, one fix a second",
         GpsSourceKind::kVueroid,
         "Vueroid tvxt",
         southWest,
         [southWest] {
             std::vector<std::string> samples;
             for (std::size_t i = 0; i < southWest.size(); ++i)
                 for (int k = 0; k < 20; ++k)
                     samples.push_back(VueroidSample(southWest[i], std::uint32_t(southWest[i].UnixSeconds()),
                                                     0.05f * k, -1.0f + float(i), 0.25f));
             return SampleTrackMovie("tvxt", "mp4s", samples);
         },
         {2e-5, 1, -1, 50, true},
         [](const CGpsTrack& track) {
             // The first sample of each second gives its reading.
             ASSERT_EQ(track.acceleration.size(), std::size_t(track.count));
             for (int i = 0; i < track.count; ++i) {
                 EXPECT_FLOAT_EQ(track.acceleration[std::size_t(i)].x, 0.0f);
                 EXPECT_FLOAT_EQ(track.acceleration[std::size_t(i)].y, -1.0f + float(i));
                 EXPECT_FLOAT_EQ(track.acceleration[std::size_t(i)].z, 0.25f);
             }
         }},
        {"GoPro GPS9 at 10 Hz, one fix a second, a second without a fix",
         GpsSourceKind::kGpmfGps9,
         "GPMF GPS9",
         Take(drive, {0, 1, 3, 4, 5}),
         [drive] {
             std::vector<std::string> samples;
             for (std::size_t i = 0; i < drive.size(); ++i) {
                 std::vector<TruthFix> tenth(10, drive[i]);
                 // Entries a tenth of a second apart move on a little; the first is the fix.
                 for (int k = 1; k < 10; ++k)
                     tenth[std::size_t(k)].latitude += k * 1e-6;
                 samples.push_back(Gps9Sample(tenth, i == 2 ? 0 : 3));
             }
             return SampleTrackMovie("meta", "gpmd", samples);
         },
         {1e-7, 1, -1, 1, false}},
        {"GoPro Karma GLPI at 5 Hz, dated by one SYST",
         GpsSourceKind::kGpmfKarma,
         "GPMF Karma",
         southWest,
         [southWest] {
             std::vector<std::string> samples;
             const double s0 = southWest[0].UnixSeconds();
             for (std::size_t i = 0; i < southWest.size(); ++i) {
                 std::vector<TruthFix> fifth(5, southWest[i]);
                 std::vector<std::uint32_t> boot;
                 for (int k = 0; k < 5; ++k) {
                     boot.push_back(std::uint32_t(90000 + 1000 * i + 200 * k));
                     fifth[std::size_t(k)].longitude += k * 1e-6;
                 }
                 // Booted 90 s before the first fix; SYST read 10 s after boot.
                 samples.push_back(i == 0 ? GlpiSample(fifth, boot, 10000000, std::uint64_t((s0 - 80) * 1000))
                                          : GlpiSample(fifth, boot));
             }
             return SampleTrackMovie("meta", "gpmd", samples);
         },
         {1e-7, 4, 1, 1, false}},
    };
}

void ExpectTrackHolds(const CGpsTrack& track, const std::vector<TruthFix>& truth, const Tolerance& t) {
    ASSERT_EQ(track.count, int(truth.size()));
    EXPECT_TRUE(track.knows & kKnowsDateTime);
    EXPECT_EQ(track.firstFixUnixSeconds, std::int64_t(truth.front().UnixSeconds()));
    EXPECT_EQ(bool(track.knows & kKnowsSpeed), t.speed >= 0);
    EXPECT_EQ(bool(track.knows & kKnowsCourse), t.course >= 0);
    EXPECT_EQ(bool(track.knows & kKnowsAltitude), t.altitude >= 0);
    EXPECT_EQ(bool(track.knows & kKnowsAcceleration), t.acceleration);
    for (int i = 0; i < track.count; ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const GpsRecord& r = track.records[i];
        const TruthFix& f = truth[std::size_t(i)];
        EXPECT_NEAR(r.latitude, f.latitude, t.degrees);
        EXPECT_NEAR(r.longitude, f.longitude, t.degrees);
        EXPECT_EQ(r.timeSeconds, std::int32_t(f.UnixSeconds() - truth.front().UnixSeconds()));
        EXPECT_EQ(r.dateCode, (f.year * 16 + f.month) * 32 + f.day);
        if (t.speed >= 0) {
            EXPECT_NEAR(r.channel1, f.speedKmh * 100, t.speed);
            EXPECT_EQ(r.readout, std::lround(r.channel1 / 100.0));
        }
        if (t.course >= 0) {
            EXPECT_NEAR(r.channel3, f.courseDegrees * 100, t.course);
        }
        if (t.altitude >= 0) {
            EXPECT_NEAR(r.channel2, f.altitudeMetres * 100, t.altitude);
        }
    }
}

} // namespace

TEST(CameraTrackTest, EachCamerasTrackGivesItsFixesFieldByField) {
    for (const CameraCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string movie = dir.Write("clip.MP4", c.movie());
        CGpsTrack track;
        const GpsSource source = LoadMovieGps(track, movie);
        EXPECT_EQ(source.kind, c.kind);
        EXPECT_EQ(source.path, movie);
        EXPECT_STREQ(GpsSourceName(source.kind), c.kindName);
        ExpectTrackHolds(track, c.truth, c.tolerance);
        // Vueroid keeps only the camera's own clock; the others give UTC.
        EXPECT_EQ(track.cameraLocalTime, c.kind == GpsSourceKind::kVueroid) << "whose clock";
        if (c.alsoCheck)
            c.alsoCheck(track);
    }
}

TEST(CameraTrackTest, TracksOfOtherHandlersOrFormatsAreNotRead) {
    const auto drive = SampleDrive(3);
    std::vector<std::string> ssmd, vueroid, thinkware;
    for (const TruthFix& f : drive) {
        ssmd.push_back(SsmdSample(f));
        vueroid.push_back(VueroidSample(f, std::uint32_t(f.UnixSeconds()), 0, 0, 1));
        thinkware.push_back(ThinkwareSample(ThinkwareRmc(f)));
    }
    TempDir dir;
    CGpsTrack track;
    for (const std::string& movie :
         {SampleTrackMovie("vide", "ssmd", ssmd), SampleTrackMovie("meta", "mp4s", vueroid),
          SampleTrackMovie("tvxt", "mp4v", vueroid)}) {
        EXPECT_EQ(LoadMovieGps(track, dir.Write("clip.MP4", movie)).kind, GpsSourceKind::kNone);
        EXPECT_TRUE(track.IsEmpty());
    }
    // A subtitle track of ordinary text holds no fix; one of RMC segments does.
    EXPECT_EQ(LoadMovieGps(track, dir.Write("clip.MP4", SampleTrackMovie("sbtl", "tx3g",
                                                                         {ThinkwareSample("Hello;world")})))
                  .kind,
              GpsSourceKind::kNone);
    EXPECT_EQ(LoadMovieGps(track, dir.Write("clip.MP4", SampleTrackMovie("sbtl", "tx3g", thinkware))).kind,
              GpsSourceKind::kThinkware);
}

TEST(CameraTrackTest, ThinkwareTakesOnlyRmcSegmentsWithTheirChecksum) {
    const TruthFix fix = SampleDrive(1)[0];
    const std::string rmc = ThinkwareRmc(fix);
    EXPECT_EQ(ThinkwareSampleNmea(ThinkwareSample("1;2;" + rmc + ";3")), "$" + rmc + "\n");
    EXPECT_EQ(ThinkwareSampleNmea(ThinkwareSample(" $" + rmc + " \r\n")), "$" + rmc + "\n");
    EXPECT_EQ(ThinkwareSampleNmea(ThinkwareSample(rmc.substr(0, rmc.size() - 3))), "");
    EXPECT_EQ(ThinkwareSampleNmea(ThinkwareSample("gprmc" + rmc.substr(5))), "");
    // The length counts: text past it is not the sample's.
    EXPECT_EQ(ThinkwareSampleNmea(ThinkwareSample("1;2") + ";" + rmc), "");
}

TEST(CameraTrackTest, KarmaWithoutSystHasAnUndatedTrackAndALaterSystDatesWhatFollows) {
    const auto drive = SampleDrive(3);
    std::vector<std::string> samples;
    for (std::size_t i = 0; i < drive.size(); ++i)
        samples.push_back(GlpiSample({drive[i]}, {std::uint32_t(5000 + 1000 * i)}));
    TempDir dir;
    CGpsTrack track;
    EXPECT_EQ(LoadMovieGps(track, dir.Write("clip.MP4", SampleTrackMovie("meta", "gpmd", samples))).kind,
              GpsSourceKind::kGpmfKarma);
    EXPECT_EQ(track.count, 3);
    EXPECT_FALSE(track.knows & kKnowsDateTime);
    EXPECT_EQ(track.records[2].timeSeconds, 2);

    // SYST in the second sample: the dated fixes are kept, the undated one before them not.
    std::optional<GpmfClock> clock;
    EXPECT_FALSE(ParseGpmfSample(samples[0], &clock).front().dated);
    const std::string dating = GlpiSample({drive[1]}, {6000}, 1000000, std::uint64_t(kYear2015 * 1000));
    const auto fixes = ParseGpmfSample(dating, &clock);
    ASSERT_TRUE(clock);
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_TRUE(fixes[0].dated);
    EXPECT_DOUBLE_EQ(fixes[0].seconds, kYear2015 + 5);
    EXPECT_DOUBLE_EQ(ParseGpmfSample(samples[2], &clock).front().seconds, kYear2015 + 6);
}

TEST(CameraTrackTest, GoProsAccelerometerGivesEachReadingInGAtItsOwnTime) {
    // Three samples of a fix and ten accelerometer entries each (Z, X, Y in m/s²): at rest
    // 1 g on z, 0.5 g on x, -0.25 g on y; a jolt of 2 g more on x at the fourth of the
    // second sample.
    constexpr double g = 9.80665;
    const auto drive = SampleDrive(3);
    std::vector<std::string> samples;
    for (std::size_t s = 0; s < drive.size(); ++s) {
        std::vector<std::array<double, 3>> zxy(10, {g, 0.5 * g, -0.25 * g});
        if (s == 1)
            zxy[3][1] += 2 * g;
        samples.push_back(GpmfSample(drive[s]) + GpmfAccelerometer(zxy, 418));
    }
    TempDir dir;
    CGpsTrack track;
    EXPECT_EQ(LoadMovieGps(track, dir.Write("GX010001.MP4", SampleTrackMovie("meta", "gpmd", samples))).kind,
              GpsSourceKind::kGpmf);
    ASSERT_EQ(track.count, 3);
    EXPECT_TRUE(track.knows & kKnowsAcceleration);
    EXPECT_NEAR(track.acceleration[0].x, 0.5, 0.01);
    EXPECT_NEAR(track.acceleration[0].y, -0.25, 0.01);
    EXPECT_NEAR(track.acceleration[0].z, 1.0, 0.01);
    ASSERT_EQ(track.sensorReadings.size(), 30u);
    const GpsSensorReading& jolt = track.sensorReadings[13];
    EXPECT_EQ(jolt.record, 1);
    EXPECT_NEAR(jolt.after, 0.3, 0.01);
    EXPECT_NEAR(jolt.g.x, 2.5, 0.01);
}
