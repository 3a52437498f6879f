// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/TrackStretch.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Five fixes a second apart, each with its acceleration and ten G-sensor readings between
// it and the next, as a 10 Hz sensor gives them.
CGpsTrack FiveFixesWithReadings() {
    CGpsTrack track;
    const int count = 5;
    track.capacity = std::size_t(count) + kSpareRecords;
    track.records.reset(static_cast<GpsRecord*>(std::calloc(track.capacity, sizeof(GpsRecord))));
    track.count = count;
    track.knows = kKnowsAcceleration;
    for (int i = 0; i < count; ++i) {
        track.records[i].timeSeconds = 100 + i;
        track.acceleration.push_back({float(i), 0, 1});
        for (int k = 0; k < 10; ++k)
            track.sensorReadings.push_back({i, k / 10.0f, {float(i), float(k), 1}});
    }
    return track;
}

TEST(CopyTrackStretch, TheStretchKeepsItsFixesAndEveryReadingBetweenThem) {
    const CGpsTrack track = FiveFixesWithReadings();
    const std::shared_ptr<CGpsTrack> stretch = CopyTrackStretch(track, 1, 3);
    ASSERT_TRUE(stretch);
    ASSERT_EQ(stretch->count, 3);
    EXPECT_EQ(stretch->records[0].timeSeconds, 0);
    EXPECT_EQ(stretch->records[2].timeSeconds, 2);
    ASSERT_EQ(stretch->acceleration.size(), 3u);
    EXPECT_EQ(stretch->acceleration[0].x, 1.0f);
    // The readings of fixes 1 to 3, numbered from the stretch's first fix; a jolt between two
    // fixes (fix 2, 0.7 s on) is still there.
    ASSERT_EQ(stretch->sensorReadings.size(), 30u);
    EXPECT_EQ(stretch->sensorReadings.front().record, 0);
    EXPECT_EQ(stretch->sensorReadings.back().record, 2);
    const GpsSensorReading& jolt = stretch->sensorReadings[17];
    EXPECT_EQ(jolt.record, 1);
    EXPECT_FLOAT_EQ(jolt.after, 0.7f);
    EXPECT_EQ(jolt.g.x, 2.0f);
    EXPECT_EQ(jolt.g.y, 7.0f);
}

} // namespace
