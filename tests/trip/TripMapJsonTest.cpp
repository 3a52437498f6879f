// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trip as the map script takes it.
#include "map/TripMapData.h"
#include "tests/trip/TripLogs.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
