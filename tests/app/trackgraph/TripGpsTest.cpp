// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How much GPS the playing movie's trip has, as the chart and Export Track... see it, over a
// playlist played from one movie to the next through one cache, as the player does.
#include "app/trackgraph/TripGps.h"

#include "tests/trip/TripLogs.h"

#include <gtest/gtest.h>

namespace {

TEST(TripGps, AMovieWithoutGpsAfterOneWithItHasNothingToChartOrExport) {
    MemoryLogs logs;
    const std::vector<std::string> playList = {
        "/card/DCIM/100MEDIA/AMBA0001.MOV", // a camera's clip with its log
        "/home/u/Videos/holiday.mp4",       // a movie of another source: no log
        "/drive/CLIP0001.MOV",              // a drive of another camera
        "/drive/CLIP0002.MOV",              // no log, but the next clip of that drive by its number
        "/drive/CLIP0003.MOV",              // and one more with fixes
        "/other/AMBA0009.MOV",              // a log without a single fix
    };
    logs.logs[playList[0]] = CameraLog("14.05.26", "09:30:00", 10);
    logs.logs[playList[2]] = CameraLog("14.05.26", "10:00:00", 5);
    logs.logs[playList[4]] = CameraLog("14.05.26", "10:00:10", 5);
    logs.logs[playList[5]] = "14.05.26 99:99:99 A 999.0,N,-5000,E,abc,xyz\nnot a fix at all\n";
    CTrackCache cache(logs.Loader());

    struct Case {
        int playing;
        TripGps gps;
        bool exports;
    };
    const Case cases[] = {
        {0, TripGps::kTrack, true}, {1, TripGps::kNone, false},        // nothing of the movie before stays
        {0, TripGps::kTrack, true},                                    // back again
        {2, TripGps::kTrack, true}, {3, TripGps::kNotThisMovie, true}, // its drive still has a track to write
        {4, TripGps::kTrack, true}, {5, TripGps::kNone, false},        {1, TripGps::kNone, false},
    };
    for (const Case& c : cases) {
        const Trip trip = BuildTrip(playList, c.playing, cache);
        EXPECT_EQ(GpsOfTrip(trip), c.gps) << "playing " << c.playing;
        EXPECT_EQ(TripHasFixes(trip), c.exports) << "playing " << c.playing;
    }
    // Before any movie has played.
    EXPECT_EQ(GpsOfTrip(Trip{}), TripGps::kNoMovie);
    EXPECT_FALSE(TripHasFixes(Trip{}));
}

} // namespace
