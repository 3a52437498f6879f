// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trip as the map script takes it.
#include "map/TripMapData.h"
#include "tests/trip/TripLogs.h"

#include <gtest/gtest.h>

namespace {

// The leading 0,0 fix becomes null, but the clip still gets its own part. S and W turn into
// negative numbers. current is the index of the playing clip, and an empty Trip gives -1 with no
// parts.
TEST(TripMapJson, OnePartPerClipWithNullWhereTheCameraHadNoFix) {
    MemoryLogs logs;
    // The camera logs 0, 0 until its first fix.
    logs.logs["/c/AMBA0001.MOV"] = "14.05.26 09:30:00 A 0.000000,N,0.000000,E\n"
                                   "14.05.26 09:30:01 A 22.539200,N,114.035600,E\n";
    logs.logs["/c/AMBA0002.MOV"] = "14.05.26 09:30:02 A 22.539300,S,114.035700,W\n";
    CTrackCache cache(logs.Loader());
    const Trip trip = BuildTrip({"/c/AMBA0001.MOV", "/c/AMBA0002.MOV"}, 1, cache);
    EXPECT_EQ(TripMapJson(trip), "{\"current\":1,\"parts\":["
                                 "{\"lat\":[null,22.539200],\"lng\":[null,114.035600]},"
                                 "{\"lat\":[-22.539300],\"lng\":[-114.035700]}]}");
    EXPECT_EQ(TripMapJson(Trip{}), "{\"current\":-1,\"parts\":[]}");
}

// Clip 0 holds trip seconds 0 to 3 and clip 1 holds 4 to 7. The braking at 2.2 s maps to clip 0's
// fix 2, and the impact at 5.9 s to clip 1's fix 2 (its fix 1.9 s in, rounded). The titles print g
// to two places, so 0.523 shows as 0.52. The range 2.5 to 5.0 covers clip 0's fix 3 and clip 1's
// fixes 0 and 1.
TEST(TripMapJson, EventsAtTheirNearestFixAndTheRangeAsTheFixesOfEachClip) {
    MemoryLogs logs;
    logs.logs["/c/AMBA0001.MOV"] = CameraLog("14.05.26", "09:30:00", 4);
    logs.logs["/c/AMBA0002.MOV"] = CameraLog("14.05.26", "09:30:04", 4);
    CTrackCache cache(logs.Loader());
    const Trip trip = BuildTrip({"/c/AMBA0001.MOV", "/c/AMBA0002.MOV"}, 0, cache);
    ASSERT_EQ(trip.Duration(), 7);
    std::vector<HarshEvent> events(2);
    events[0] = {HarshKind::kBraking, 2.2, 0.523, 0, false};
    events[1] = {HarshKind::kImpact, 5.9, 2.0, 1, false};
    const std::string json = TripMapJson(trip, events, TripRange{2.5, 5.0});
    // "]}]" closes the last part and the parts array; what follows holds only events and range.
    const std::string tail = json.substr(json.find("]}]") + 3);
    EXPECT_EQ(tail,
              ",\"events\":[{\"part\":0,\"fix\":2,\"kind\":\"braking\",\"title\":\"Harsh braking 0.52 g\"},"
              "{\"part\":1,\"fix\":2,\"kind\":\"impact\",\"title\":\"Impact 2.00 g\"}],"
              "\"range\":[{\"part\":0,\"from\":3,\"to\":3},{\"part\":1,\"from\":0,\"to\":1}]}");
    // Neither: the trip alone, as before.
    EXPECT_EQ(TripMapJson(trip).find("events"), std::string::npos);
    // Both keys are written only when events or a range are passed, so the plain call matches the
    // first test's output.
    EXPECT_EQ(TripMapJson(trip).find("range"), std::string::npos);
}

} // namespace
