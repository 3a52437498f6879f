// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/TrackRecord.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(SelectTrackRecord, FractionOfTheMovieToRecord) {
    struct Case {
        std::int64_t position;
        std::int64_t duration;
        int count;
        int index;
    };
    const Case cases[] = {
        {30000, 60000, 100, 50},
        {59999, 60000, 100, 99},
        {60000, 60000, 100, 99}, // the end of the movie: the last record, not a spare one
        {61000, 60000, 100, 99}, // the engine may report a little past the end
        {0, 60000, 100, 0},
        {1, 60000, 100, 0},
        {29, 100, 100, 29}, // exact: not 28.999... truncated
        {57, 100, 100, 57},
        {30000, 0, 100, 0}, // duration unknown
        {0, 0, 100, 0},
        {-500, 60000, 100, 0}, // a failed query reads as the start
        {30000, -1, 100, 0},
        {30000, 60000, 1, 0},
        {30000, 60000, 0, -1}, // no track
        {30000, 60000, -3, -1},
        {1, 2, INT_MAX, INT_MAX / 2},
        {INT64_MAX - 1, INT64_MAX, INT_MAX, INT_MAX - 1},
        {3'000'000'000LL, 4'000'000'000LL, 86400, 64800}, // past 32 bits of milliseconds
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectTrackRecord(c.position, c.duration, c.count), c.index)
            << c.position << " of " << c.duration << ", " << c.count << " records";
}

} // namespace
