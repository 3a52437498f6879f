// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's columns: the lowest and highest speed per pixel column, and the gaps.
#include "trip/ChartColumns.h"

#include "tests/trip/SensorTrips.h"
#include "tests/trip/TripLogs.h"

#include <gtest/gtest.h>

namespace {

// A trip of two clips with speeds from the source: 0, 1, 2, ... km/h a fix apart, and
// altitude 100 m; the second clip starts 20 s after the first ends.
Trip TwoClipTrip() {
    MemoryLogs logs;
    logs.logs["/a.MOV"] = CameraLog("14.05.26", "09:30:00", 60);
    logs.logs["/b.MOV"] = CameraLog("14.05.26", "09:31:20", 60);
    CTrackCache cache([&](CGpsTrack& track, const std::string& path) {
        logs.Loader()(track, path);
        track.knows |= kKnowsSpeed | kKnowsAltitude;
        for (int i = 0; i < track.count; ++i) {
            track.records[i].channel1 = i * 100;
            track.records[i].channel2 = 10000;
        }
    });
    return BuildTrip({"/a.MOV", "/b.MOV"}, 0, cache);
}

TEST(ChartColumns, KeepTheLowestAndHighestOfEachColumnAndBreakAtGaps) {
    const Trip trip = TwoClipTrip();
    ASSERT_EQ(trip.Duration(), 139);
    // 10 s a column.
    const ChartColumns columns = DecimateTrip(trip, 0, 140, 14);
    ASSERT_EQ(columns.Width(), 14);
    EXPECT_EQ(columns.speed[0].count, 10);
    EXPECT_FLOAT_EQ(columns.speed[0].min, 0);
    EXPECT_FLOAT_EQ(columns.speed[0].max, 9);
    EXPECT_FLOAT_EQ(columns.speed[5].max, 59);
    EXPECT_EQ(columns.speed[6].count, 0); // 60..70 s: between the clips
    EXPECT_EQ(columns.speed[7].count, 0);
    EXPECT_EQ(columns.speed[8].count, 10); // the second clip starts 80 s in
    EXPECT_FLOAT_EQ(columns.speedMax, 59);
    EXPECT_TRUE(columns.hasAltitude);
    EXPECT_FLOAT_EQ(columns.altitudeMin, 100);
    EXPECT_FLOAT_EQ(columns.altitudeMax, 100);

    EXPECT_TRUE(ColumnsJoin(columns.speed[0], columns.speed[1]));
    // 20 s between the clips: the line breaks there.
    EXPECT_FALSE(ColumnsJoin(columns.speed[5], columns.speed[8]));
    EXPECT_EQ(columns.ColumnOf(65), 6);
    EXPECT_EQ(columns.ColumnOf(-3), 0);
    EXPECT_EQ(columns.ColumnOf(1e6), 13);
}

TEST(ChartColumns, ManyColumnsPerFixStillJoinTheLine) {
    const Trip trip = TwoClipTrip();
    const ChartColumns columns = DecimateTrip(trip, 0, 140, 1400); // ten columns a second
    EXPECT_EQ(columns.speed[0].count, 1);
    EXPECT_EQ(columns.speed[1].count, 0);
    EXPECT_TRUE(ColumnsJoin(columns.speed[0], columns.speed[10]));
    EXPECT_TRUE(DecimateTrip(trip, 0, 140, 0).speed.empty());
}

TEST(ChartColumns, TheGForceLaneLeavesGravityOut) {
    // At rest the sensor reads gravity alone; a jolt of 0.3 g across at 12 s, 1.2 g ahead at 25 s.
    const auto reading = [](double t) {
        return GpsAcceleration{t == 25 ? 1.2f : 0.0f, t == 12 ? 0.3f : 0.0f, 0.98f};
    };
    const Trip trip = SensorTrip({SensorFixes(
        0, 30, [](double) { return 40.0; }, reading)});
    const ChartColumns columns = DecimateTrip(trip, 0, 30, 3); // 10 s a column
    ASSERT_TRUE(columns.hasAcceleration);
    ASSERT_EQ(columns.gForce.size(), 3u);
    EXPECT_EQ(columns.gForce[0].count, 10);
    EXPECT_NEAR(columns.gForce[0].max, 0.05, 0.02); // the mean reading counts the jolts in
    EXPECT_NEAR(columns.gForce[1].max, 0.3, 0.06);
    EXPECT_NEAR(columns.gForce[2].max, 1.2, 0.06);
    EXPECT_FLOAT_EQ(columns.gForceMax, columns.gForce[2].max);
    EXPECT_FALSE(DecimateTrip(TwoClipTrip(), 0, 140, 14).hasAcceleration);
}

} // namespace
