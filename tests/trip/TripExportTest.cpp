// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trip's clips as tracks for export: one per clip, the fix at each cut once.
#include "trip/TripExport.h"

#include "tests/trip/TripLogs.h"

#include <gtest/gtest.h>

namespace {

// Fixes a second apart from second `from` of the drive, each at its own place.
std::string Drive(int from, int fixes) {
    std::string text;
    for (int s = from; s < from + fixes; ++s) {
        char line[96];
        std::snprintf(line, sizeof line, "14.05.26 09:%02d:%02d A 22.5%05d,N,114.0%05d,E\n", 30 + s / 60,
                      s % 60, s + 1, s + 1);
        text += line;
    }
    return text;
}

TEST(TripExport, OneTrackPerClipWithTheFixAtEachCutOnce) {
    MemoryLogs logs;
    logs.logs["/c/AMBA0001.MOV"] = Drive(0, 10);  // 0 .. 9
    logs.logs["/c/AMBA0002.MOV"] = Drive(9, 10);  // 9 again .. 18
    logs.logs["/c/AMBA0003.MOV"] = Drive(20, 10); // a second missed: nothing repeated
    CTrackCache cache(logs.Loader());
    const Trip trip = BuildTrip({"/c/AMBA0001.MOV", "/c/AMBA0002.MOV", "/c/AMBA0003.MOV"}, 0, cache);
    ASSERT_EQ(trip.clips.size(), 3u);

    const std::vector<TripExportTrack> tracks = TripExportTracks(trip);
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].name, "AMBA0001");
    EXPECT_EQ(tracks[1].name, "AMBA0002");
    EXPECT_EQ(tracks[0].track->count, 10);
    EXPECT_EQ(tracks[1].track->count, 9);
    EXPECT_EQ(tracks[2].track->count, 10);
    // The second clip now begins with the drive's second 10, at 09:30:10, counted from there.
    const CGpsTrack& second = *tracks[1].track;
    EXPECT_DOUBLE_EQ(second.records[0].latitude, 22.500011);
    EXPECT_EQ(second.records[0].timeSeconds, 0);
    EXPECT_EQ(second.records[8].timeSeconds, 8);
    EXPECT_EQ(second.firstFixUnixSeconds, trip.clips[1].track->firstFixUnixSeconds + 1);
    EXPECT_TRUE(second.cameraLocalTime) << "still the camera's own clock, as its log's";
    // Readable past the end like any track: its spare records are there and zero.
    EXPECT_EQ(second.records[second.count].latitude, 0);
    // The tracks the player shows are left as they were.
    EXPECT_EQ(trip.clips[1].track->count, 10);

    // Every fix of the drive once, in order.
    std::vector<double> latitudes;
    for (const TripExportTrack& t : tracks)
        for (int i = 0; i < t.track->count; ++i)
            latitudes.push_back(t.track->records[i].latitude);
    EXPECT_TRUE(std::is_sorted(latitudes.begin(), latitudes.end()));
    EXPECT_EQ(std::adjacent_find(latitudes.begin(), latitudes.end()), latitudes.end());
}

} // namespace
