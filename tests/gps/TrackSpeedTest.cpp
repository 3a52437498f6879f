// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The speed the chart and the export use: the source's own, or one derived from positions
// and times.
#include "gps/TrackSpeed.h"

#include "gps/GpsLog.h"
#include "gps/TrackFixes.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

CGpsTrack TrackOf(const std::vector<GpsFix>& fixes) {
    CGpsTrack track;
    FillTrackFromFixes(track, fixes);
    return track;
}

GpsFix At(double seconds, double latitude, double longitude, double speed = NAN) {
    GpsFix f;
    f.seconds = seconds;
    f.latitude = latitude;
    f.longitude = longitude;
    f.speedKmh = speed;
    return f;
}

} // namespace

TEST(TrackSpeedTest, SourceSpeedElseDerivedFromPositions) {
    // Along the equator a thousandth of a degree is 111.2 m.
    const double metresPerMilliDegree = DistanceMetres(0, 1, 0, 1.001);
    EXPECT_NEAR(metresPerMilliDegree, 111.19, 0.01);
    struct Case {
        const char* name;
        std::vector<GpsFix> fixes;
        std::vector<double> speeds; // NaN: unknown
    };
    const double v = metresPerMilliDegree * 3.6; // km/h at a thousandth of a degree a second
    const std::vector<Case> cases = {
        {"the source's speed as it is", {At(0, 0, 1, 50), At(1, 0, 1.001, 60.25)}, {50, 60.25}},
        {"steady driving", {At(0, 0, 1), At(1, 0, 1.001), At(2, 0, 1.002), At(3, 0, 1.003)}, {v, v, v, v}},
        {"a stop", {At(0, 0, 1), At(1, 0, 1), At(2, 0, 1)}, {0, 0, 0}},
        {"a lone fix", {At(0, 0, 1)}, {NAN}},
        {"a gap in time counts", {At(0, 0, 1), At(10, 0, 1.001)}, {v / 10, v / 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CGpsTrack track = TrackOf(c.fixes);
        const std::vector<double> speeds = TrackSpeedsKmh(track);
        ASSERT_EQ(speeds.size(), c.speeds.size());
        for (std::size_t i = 0; i < speeds.size(); ++i) {
            if (std::isnan(c.speeds[i]))
                EXPECT_TRUE(std::isnan(speeds[i]));
            else
                EXPECT_NEAR(speeds[i], c.speeds[i], 0.01);
        }
        // Derived speeds never go into the records.
        if (!(track.knows & kKnowsSpeed))
            for (int i = 0; i < track.count; ++i)
                EXPECT_EQ(track.records[i].channel1, 0);
    }
}

TEST(TrackSpeedTest, FixTimesAreTheFirstFixsDatePlusTheRecordsSeconds) {
    GpsFix a = At(1422786030, 1, 1), b = At(1422786032, 1, 1.001);
    a.dated = b.dated = true;
    const CGpsTrack track = TrackOf({a, b});
    EXPECT_EQ(FixUnixSeconds(track, 1), 1422786032);
    EXPECT_FALSE(FixUnixSeconds(track, 2));
    EXPECT_FALSE(FixUnixSeconds(TrackOf({At(5, 1, 1)}), 0));
}

// The chart's scale follows the fastest speed: a line of the camera's log that gave no fix
// must not make one, whatever its time, and a logged speed is taken as it stands.
TEST(TrackSpeedTest, ALogsLinesWithoutAFixHaveNoSpeed) {
    const std::string fixes[] = {"14.05.26 10:20:30 A 22.600000,N,114.100000,E",
                                 "14.05.26 10:20:31 A 22.600100,N,114.100000,E",
                                 "14.05.26 10:20:34 A 22.600400,N,114.100000,E"};
    const std::string log = fixes[0] + "\n" + fixes[1] + "\n14.05.26 99:99:99 A 999.0,N,-5000,E,abc,xyz\n" +
                            "random text, 45.5, 12.25, over\n14.05.26 10:20:33 A 0.0,N,0.0,E\n" + fixes[2];
    CGpsTrack track;
    ParseGpsLog(track, log);
    ASSERT_EQ(track.count, 6);
    const std::vector<double> speeds = TrackSpeedsKmh(track);
    // 0.0004 degrees of latitude (44.5 m) in 4 s over the three fixes.
    const double expected = DistanceMetres(22.6, 114.1, 22.6004, 114.1) / 4 * 3.6;
    for (int i : {0, 1, 5})
        EXPECT_NEAR(speeds[std::size_t(i)], expected, 1e-9) << "record " << i;
    for (int i : {2, 3, 4})
        EXPECT_TRUE(std::isnan(speeds[std::size_t(i)])) << "record " << i;

    CGpsTrack logged;
    ParseGpsLog(logged, fixes[0] + ",5.4,89\ngarbage\n" + fixes[1] + ",7.25,90\n");
    ASSERT_TRUE(logged.knows & kKnowsSpeed);
    const std::vector<double> loggedSpeeds = TrackSpeedsKmh(logged);
    EXPECT_EQ(loggedSpeeds[0], 5.4);
    EXPECT_TRUE(std::isnan(loggedSpeeds[1]));
    EXPECT_EQ(loggedSpeeds[2], 7.25);
}
