// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The speed the chart and the export use: the source's own, or one derived from positions
// and times.
#include "gps/TrackSpeed.h"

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
