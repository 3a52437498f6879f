// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/GpsLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct LocateCase {
    const char* movie;       // below the temp folder, or absolute when it starts with "/"
    const char* existingLog; // a log to create below the temp folder first, or nullptr
    const char* expected;    // below the temp folder, or absolute when it starts with "/"
};

std::string Under(const TempDir& dir, const char* path) {
    return path[0] == '/' ? std::string(path) : (dir.path() / path).string();
}

class LocateGpsLogTest : public testing::TestWithParam<LocateCase> {};

TEST_P(LocateGpsLogTest, FindsTheLogTheCameraWrote) {
    const LocateCase& c = GetParam();
    TempDir dir;
    if (c.existingLog)
        dir.Write(c.existingLog, "x");
    EXPECT_EQ(LocateGpsLog(Under(dir, c.movie)), Under(dir, c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocateGpsLogTest,
    testing::Values(
        // the log in GPS/ two folders above the movie wins ...
        LocateCase{"E/DCIM/100MEDIA/AMBA0012.MOV", "E/GPS/GPS0012.txt", "E/GPS/GPS0012.txt"},
        // ... else the one beside the movie, which is not looked for
        LocateCase{"E/DCIM/100MEDIA/AMBA0012.MOV", nullptr, "E/DCIM/100MEDIA/GPS0012.txt"},
        LocateCase{"D/trip/day1/AMBA0001.mp4", "D/GPS/GPS0001.txt", "D/GPS/GPS0001.txt"},
        // any entry counts as there, even a folder
        LocateCase{"E/DCIM/100MEDIA/AMBA0012.MOV", "E/GPS/GPS0012.txt/inner", "E/GPS/GPS0012.txt"},
        // the first form found wins and every occurrence of it is replaced
        LocateCase{"/no/such/AMBA_MOVIE.mp4", nullptr, "/no/such/GPS_txtIE.mp4"},
        LocateCase{"/no/such/AMBAAMBA.mov", nullptr, "/no/such/GPSGPS.txt"},
        LocateCase{"/no/such/clip.MP4", nullptr, "/no/such/clip.txt"},
        LocateCase{"/no/such/mp4.mov.mp4", nullptr, "/no/such/txt.mov.txt"},
        // a copy rebuilt by the repair finds the log of the movie it was rebuilt from
        LocateCase{"E/DCIM/100MEDIA/AMBA0003-repaired.MOV", "E/GPS/GPS0003.txt", "E/GPS/GPS0003.txt"},
        LocateCase{"/no/such/AMBA0003-repaired.MOV", nullptr, "/no/such/GPS0003.txt"},
        LocateCase{"/no/such/AMBA0003-repaired", nullptr, "/no/such/GPS0003"},
        // only the suffix the repair gives, just before the extension
        LocateCase{"/no/such/AMBA-repaired0003.MOV", nullptr, "/no/such/GPS-repaired0003.txt"},
        LocateCase{"/no/such/-repaired.MOV", nullptr, "/no/such/-repaired.txt"},
        // none of the forms: the name keeps its extension
        LocateCase{"/no/such/clip.avi", nullptr, "/no/such/clip.avi"},
        // no folder at all
        LocateCase{"/clip.avi", nullptr, "/clip.avi"}));

TEST(LocateGpsLog, PathWithoutAnyFolder) {
    EXPECT_EQ(LocateGpsLog("AMBA0007.MOV"), "/GPS0007.txt");
}

} // namespace
