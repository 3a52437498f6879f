// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/GpsLog.h"

#include "tests/support/TempDir.h"

#include <cmath>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// ParseGpsLog turns camera log text into a CGpsTrack with one record per non-empty line, and
// LoadGpsLog reads a file into it and reports a GpsLogStatus. The parameterised tables trace text
// to records: how lines are split, how the date code and the time since the first record are read,
// and how a line without a valid fix still becomes a record holding the last position. The other
// tests cover the zeroed spare records, random and oversized input, the ways a file can fail to
// load, the line limit, deep paths, the knows flags, and how a log that starts without a fix is
// dated.
struct Fix {
    int32_t dateCode;
    int32_t timeSeconds;
    double latitude;
    double longitude;
};

// Copies out the four fields every log record fills, so a whole track compares in one loop.
std::vector<Fix> Fixes(const CGpsTrack& track) {
    std::vector<Fix> fixes;
    for (int i = 0; i < track.count; ++i) {
        const GpsRecord& r = track.records[i];
        fixes.push_back({r.dateCode, r.timeSeconds, r.latitude, r.longitude});
    }
    return fixes;
}

// Drops the returned status; tests that need it call ParseGpsLog directly.
CGpsTrack Parse(std::string_view text) {
    CGpsTrack track;
    ParseGpsLog(track, text);
    return track;
}

constexpr int32_t kDate = 1031745;                // 01.02.15
constexpr int32_t kNoDate = 1024000;              // ((2000 + 0) * 16 + 0) * 32 + 0
constexpr int32_t kDayOneNoMonthNoYear = 1024001; // "1": day 1, the rest unread

struct LogCase {
    const char* what;
    std::string text;
    std::vector<Fix> expected;
};

class GpsLogParse : public testing::TestWithParam<LogCase> {};

// Coordinates are compared with exact equality, so the parser must turn "22.533333" into the same
// double that the literal gives.
TEST_P(GpsLogParse, Records) {
    const LogCase& c = GetParam();
    const std::vector<Fix> fixes = Fixes(Parse(c.text));
    ASSERT_EQ(fixes.size(), c.expected.size());
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        EXPECT_EQ(fixes[i].dateCode, c.expected[i].dateCode) << "record " << i;
        EXPECT_EQ(fixes[i].timeSeconds, c.expected[i].timeSeconds) << "record " << i;
        EXPECT_EQ(fixes[i].latitude, c.expected[i].latitude) << "record " << i;
        EXPECT_EQ(fixes[i].longitude, c.expected[i].longitude) << "record " << i;
    }
}

// 10:20:30 is 37230 seconds into the day, the base the later tables subtract.
const std::string kLine = "01.02.15 10:20:30 A 22.533333,N,114.050000,E";
const std::string kLine2 = "01.02.15 10:20:31 A 22.6,N,114.1,E";

// A string_view with an explicit length keeps NUL bytes, which would end a plain char pointer
// string.
std::string Bytes(std::string_view text) {
    return std::string(text);
}

// Traced from the table: a CR alone does not split lines, so two fixes joined by CR give one
// record. A fix at 00:00:01 on the next day, after a first record at 10:00:00, gets 1 - 36000 =
// -35999, because only the time of day is subtracted and the day goes into the date code. A
// garbage first line gives record 0 with kNoDate at time 0, so kLine after it counts 37230.
INSTANTIATE_TEST_SUITE_P(
    Cases, GpsLogParse,
    testing::Values(
        LogCase{"one fix", kLine, {{kDate, 0, 22.533333, 114.05}}},
        LogCase{"south and west", "01.02.15 10:20:30 A 22.5,S,114.0,W", {{kDate, 0, -22.5, -114.0}}},
        LogCase{"lower-case letters are not hemispheres",
                "01.02.15 10:20:30 A 22.5,s,114.5,w",
                {{kDate, 0, 22.5, 114.5}}},
        LogCase{"a final line feed makes no extra record",
                kLine + "\n" + kLine2 + "\n",
                {{kDate, 0, 22.533333, 114.05}, {kDate, 1, 22.6, 114.1}}},
        LogCase{"empty lines make no record",
                "\n\n" + kLine + "\n\n\n" + kLine2 + "\n\n",
                {{kDate, 0, 22.533333, 114.05}, {kDate, 1, 22.6, 114.1}}},
        LogCase{"CR LF line ends",
                kLine + "\r\n\r\n" + kLine2 + "\r\n",
                {{kDate, 0, 22.533333, 114.05}, {kDate, 1, 22.6, 114.1}}},
        LogCase{
            "CR-only line ends are one line", kLine + "\r" + kLine2 + "\r", {{kDate, 0, 22.533333, 114.05}}},
        LogCase{"times count from the first fix, negative past midnight",
                "01.02.15 10:00:00 A 1.5,N,2.5,E\n01.02.15 10:00:01 A 1.5,N,2.5,E\n01.02.15 10:00:03 A "
                "1.5,N,2.5,E\n"
                "02.02.15 00:00:01 A 1.5,N,2.5,E",
                {{kDate, 0, 1.5, 2.5},
                 {kDate, 1, 1.5, 2.5},
                 {kDate, 3, 1.5, 2.5},
                 {kDate + 1, -35999, 1.5, 2.5}}},
        LogCase{"no fix holds the last position",
                kLine + "\n01.02.15 10:20:31 A 0.000000,N,0.000000,E",
                {{kDate, 0, 22.533333, 114.05}, {kDate, 1, 22.533333, 114.05}}},
        LogCase{"no fix first gives 0, 0",
                "01.02.15 10:20:30 A 0.000000,N,0.000000,E\n" + kLine2,
                {{kDate, 0, 0, 0}, {kDate, 1, 22.6, 114.1}}},
        LogCase{"one zero coordinate is no fix either",
                kLine + "\n01.02.15 10:20:31 A 22.7,N,0.0,E",
                {{kDate, 0, 22.533333, 114.05}, {kDate, 1, 22.533333, 114.05}}},
        LogCase{"a coordinate on a whole degree is a real fix",
                kLine + "\n01.02.15 10:20:31 A 22.000000,N,114.000000,E",
                {{kDate, 0, 22.533333, 114.05}, {kDate, 1, 22.0, 114.0}}},
        LogCase{"a missing field is never taken from the next line",
                "01.02.15 10:20:30 A 22.5,N\n01.02.15 10:20:31 A 22.6,N,114.1,E",
                {{kDate, 0, 0, 0}, {kDate, 1, 22.6, 114.1}}},
        LogCase{"a number is never continued on the next line",
                kLine + "\n01.02.15 10:20:31 A\n01.02.15 10:20:32 A 5.5,N,6.5,E",
                {{kDate, 0, 22.533333, 114.05}, {kDate, 1, 22.533333, 114.05}, {kDate, 2, 5.5, 6.5}}},
        LogCase{"unreadable date and time",
                "garbage line\n" + kLine,
                {{kNoDate, 0, 0, 0}, {kDate, 37230, 22.533333, 114.05}}},
        LogCase{"inf, nan and -0 are no fix",
                kLine + "\n1 2 3 1e999,N,5.5,E\n1 2 3 nan,N,5.5,E\n1 2 3 -0,N,5.5,E",
                {{kDate, 0, 22.533333, 114.05},
                 {kDayOneNoMonthNoYear, -37230 + 2 * 3600, 22.533333, 114.05},
                 {kDayOneNoMonthNoYear, -37230 + 2 * 3600, 22.533333, 114.05},
                 {kDayOneNoMonthNoYear, -37230 + 2 * 3600, 22.533333, 114.05}}},
        LogCase{"NUL bytes are ordinary characters",
                Bytes(std::string_view("\0\0\n", 3)) + kLine + Bytes(std::string_view("\0", 1)),
                {{kNoDate, 0, 0, 0}, {kDate, 37230, 22.533333, 114.05}}},
        LogCase{"empty text", "", {}}, LogCase{"only line feeds", "\n\n\r\n\n", {}}));

// Two lines give two records followed by kSpareRecords records of all-zero bytes; a log fills no
// readout or angle, so those and the track's negative-angle fields stay 0.
TEST(GpsLogParse, KeepsZeroSpareRecordsPastTheLastOne) {
    const CGpsTrack track = Parse(kLine + "\n" + kLine2);
    ASSERT_EQ(track.count, 2);
    ASSERT_EQ(track.capacity, 2 + kSpareRecords);
    const GpsRecord zero{};
    for (std::size_t i = 2; i < track.capacity; ++i)
        ASSERT_EQ(std::memcmp(&track.records[i], &zero, sizeof zero), 0) << i;
    EXPECT_EQ(track.records[0].readout, 0);
    EXPECT_EQ(track.records[0].angle1, 0);
    EXPECT_EQ(track.negativeAngle1, 0);
    EXPECT_EQ(track.negativeAngle2, 0);
}

TEST(GpsLogParse, SurvivesHostileText) {
    std::string garbage;
    unsigned seed = 1;
    // A linear congruential generator makes 1 MiB of repeatable random bytes.
    for (int i = 0; i < 1 << 20; ++i) {
        seed = seed * 1103515245 + 12345;
        garbage += char(seed >> 16);
    }
    // 3 MiB of '9' forms numbers far beyond the range of a double; none may come out as a
    // non-finite coordinate.
    const std::string longLine(3 << 20, '9');
    for (const std::string& text :
         {garbage, longLine, "1 2 3 " + longLine + ",S," + longLine + ",W\n" + longLine}) {
        const CGpsTrack track = Parse(text);
        // Each text has at least one non-empty line, so at least one record must come out.
        EXPECT_GE(track.count, 1);
        for (int i = 0; i < track.count; ++i)
            ASSERT_TRUE(std::isfinite(track.records[i].latitude) &&
                        std::isfinite(track.records[i].longitude));
    }
}

// The second load must replace the track, not add to it: one record, not three.
TEST(LoadGpsLog, ReadsTheFileAndReplacesTheOldTrack) {
    TempDir dir;
    CGpsTrack track;
    LoadGpsLog(track, dir.Write("GPS0001.txt", kLine + "\r\n" + kLine2 + "\r\n"));
    ASSERT_EQ(track.count, 2);
    EXPECT_EQ(track.records[1].latitude, 22.6);

    LoadGpsLog(track, dir.Write("GPS0002.txt", kLine2));
    ASSERT_EQ(track.count, 1);
    EXPECT_EQ(track.records[0].latitude, 22.6);
}

// Each case loads a good file first, then a path that is not a readable regular file; the track
// must end empty with no records, and the status must give the outcome and the errno.
TEST(LoadGpsLog, AnythingButAReadableFileLeavesTheTrackEmptyAndSaysWhy) {
    TempDir dir;
    const std::string good = dir.Write("good.txt", kLine);
    const std::string empty = dir.Write("empty.txt", "");
    const std::string unreadable = dir.Write("unreadable.txt", kLine);
    // Mode 0 removes every permission; the outcome depends on whether the test runs as root, so it
    // is checked after the loop.
    chmod(unreadable.c_str(), 0);
    const std::string fifo = (dir.path() / "fifo.txt").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (dir.path() / "folder.txt").string();
    std::filesystem::create_directory(folder);
    // A 300-character name is longer than the usual 255-byte file-name limit, so opening fails
    // with ENAMETOOLONG.
    const std::string longName = (dir.path() / std::string(300, 'a')).string() + "/" + std::string(300, 'b');
    // A sparse file one byte past the limit: refused before anything is read.
    const std::string huge = dir.Write("huge.txt", "");
    // truncate grows the file to kMaxLogBytes + 1 without writing data; the size alone must cause
    // the refusal.
    ASSERT_EQ(truncate(huge.c_str(), off_t(kMaxLogBytes + 1)), 0);

    struct Case {
        std::string path;
        GpsLogStatus::Outcome outcome;
        int error;
    };
    // An empty regular file loads without error but yields zero records; device files, the FIFO
    // and the directory are refused as not regular files; the empty path fails with ENOENT.
    const Case cases[] = {
        {empty, GpsLogStatus::kLoaded, 0},
        {fifo, GpsLogStatus::kNotAFile, 0},
        {folder, GpsLogStatus::kNotAFile, 0},
        {(dir.path() / "missing.txt").string(), GpsLogStatus::kCannotOpen, ENOENT},
        {longName, GpsLogStatus::kCannotOpen, ENAMETOOLONG},
        {"/dev/null", GpsLogStatus::kNotAFile, 0},
        {"/dev/zero", GpsLogStatus::kNotAFile, 0},
        {"", GpsLogStatus::kCannotOpen, ENOENT},
        {huge, GpsLogStatus::kTooLarge, 0},
    };
    for (const Case& c : cases) {
        CGpsTrack track;
        // Holding one record first shows that the failing load below clears the track.
        LoadGpsLog(track, good);
        ASSERT_EQ(track.count, 1);
        // A FIFO with no writer must not hang the player.
        auto load = std::async(std::launch::async, [&track, &c] { return LoadGpsLog(track, c.path); });
        ASSERT_EQ(load.wait_for(std::chrono::seconds(20)), std::future_status::ready) << c.path;
        const GpsLogStatus status = load.get();
        EXPECT_EQ(status.outcome, c.outcome) << c.path;
        EXPECT_EQ(status.error, c.error) << c.path;
        EXPECT_EQ(track.count, 0) << c.path;
        EXPECT_FALSE(track.records) << c.path;
    }
    CGpsTrack track;
    // The status reports the size it saw, one byte over the limit.
    EXPECT_EQ(LoadGpsLog(track, huge).bytes, kMaxLogBytes + 1);

    const bool root = geteuid() == 0; // root reads any file
    EXPECT_EQ(LoadGpsLog(track, unreadable).outcome,
              root ? GpsLogStatus::kLoaded : GpsLogStatus::kCannotOpen);
    EXPECT_EQ(track.count, root ? 1 : 0);
}

// kMaxLogLines + 1 lines, one over the limit; the whole text is refused and the track left empty
// rather than cut at the limit.
TEST(ParseGpsLog, RefusesMoreLinesThanALogCanHave) {
    std::string lines;
    for (std::size_t i = 0; i <= kMaxLogLines; ++i)
        lines += "a\n";
    CGpsTrack track;
    EXPECT_EQ(ParseGpsLog(track, lines).outcome, GpsLogStatus::kTooManyLines);
    EXPECT_EQ(track.count, 0);
    EXPECT_FALSE(track.records);
}

// Three nested 120-character directories give a path of over 360 characters before the file name;
// the log there must still load.
TEST(LoadGpsLog, ReadsALogBeyondTheOldPathLimit) {
    TempDir dir;
    const std::string deep =
        std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(120, 'f');
    CGpsTrack track;
    LoadGpsLog(track, dir.Write(deep + "/GPS0001.txt", kLine));
    EXPECT_EQ(track.count, 1);
}

} // namespace

namespace {

// One line after a good fix, and what its record holds: a line that gives no fix is still
// a record, in its place, with its date and time as read, holding the position of the fix
// before it.
struct LineCase {
    const char* what;
    std::string line;
    // Whether HasOwnFix must report a position read from this line rather than one held from
    // before.
    bool ownFix;
    int32_t dateCode;
    int32_t timeSeconds; // since the good fix at 10:20:30
    double latitude, longitude;
    // readout stays 0 for logs; channel1 and channel3 hold the optional speed and heading columns
    // times 100, so 5.4 and 89 give 540 and 8900.
    int32_t readout, speedHundredths, courseHundredths;
};

// The date code and the time since the good fix as the scan reads them, real or not.
constexpr int32_t Code(int day, int month, int year) {
    // Code(14, 5, 26) = (2026 * 16 + 5) * 32 + 14 = 1037486; out-of-range parts such as month 13
    // are packed the same way.
    return ((2000 + year) * 16 + month) * 32 + day;
}
constexpr int32_t Since(int hours, int minutes, int seconds) {
    // Since(99, 99, 99) = 356400 + 5940 + 99 - 37230 = 325209, with no range check, because the
    // scan stores impossible times as read.
    return hours * 3600 + minutes * 60 + seconds - 37230;
}
constexpr int32_t kDate26 = Code(14, 5, 26);
// kLine's position, which records without their own fix hold.
constexpr double kHeldLat = 22.533333, kHeldLon = 114.05;

class GpsLogLine : public testing::TestWithParam<LineCase> {};

TEST_P(GpsLogLine, BecomesARecordFieldByField) {
    const LineCase& c = GetParam();
    SCOPED_TRACE(c.what);
    // kLine comes first, so the record under test is record 1, timed from 10:20:30 and holding
    // kLine's position when it has no fix.
    const CGpsTrack track = Parse(kLine + "\n" + c.line + "\n");
    ASSERT_EQ(track.count, 2);
    const GpsRecord& r = track.records[1];
    EXPECT_EQ(track.HasOwnFix(1), c.ownFix);
    EXPECT_TRUE(track.HasOwnFix(0));
    EXPECT_EQ(r.dateCode, c.dateCode);
    EXPECT_EQ(r.timeSeconds, c.timeSeconds);
    EXPECT_EQ(r.latitude, c.latitude);
    EXPECT_EQ(r.longitude, c.longitude);
    EXPECT_EQ(r.readout, c.readout);
    EXPECT_EQ(r.channel1, c.speedHundredths);
    // A log never fills channel2 or either angle.
    EXPECT_EQ(r.channel2, 0);
    EXPECT_EQ(r.channel3, c.courseHundredths);
    EXPECT_EQ(r.angle1, 0);
    EXPECT_EQ(r.angle2, 0);
}

// An out-of-range day, month, hour, minute, second or coordinate, or a date not in the calendar
// (the 31st of April, or the 29th of February of a common year), costs the line its fix, while the
// date code and time keep what was read. An unreadable date alone keeps the fix, with kNoDate. A
// heading of 360 becomes 0. A column that is not wholly a number, a negative speed or a heading
// above 360 leaves that column 0, and a too-large speed drops only the speed.
INSTANTIATE_TEST_SUITE_P(
    Lines, GpsLogLine,
    testing::Values(
        LineCase{"a fix", "14.05.26 10:20:31 A 22.6,N,114.1,E", true, kDate26, 1, 22.6, 114.1, 0, 0, 0},
        LineCase{"a fix on the poles and the date line", "14.05.26 10:20:31 A 90.0,S,180.0,W", true, kDate26,
                 1, -90, -180, 0, 0, 0},
        LineCase{"the camera's garbage", "14.05.26 99:99:99 A 999.0,N,-5000,E,abc,xyz", false, kDate26,
                 Since(99, 99, 99), kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"a latitude past the pole", "14.05.26 10:20:31 A 90.5,N,114.1,E", false, kDate26, 1,
                 kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"a longitude past the date line", "14.05.26 10:20:31 A 22.6,N,180.5,W", false, kDate26, 1,
                 kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"hour 24", "14.05.26 24:00:00 A 22.6,N,114.1,E", false, kDate26, Since(24, 0, 0), kHeldLat,
                 kHeldLon, 0, 0, 0},
        LineCase{"minute 60", "14.05.26 10:60:00 A 22.6,N,114.1,E", false, kDate26, Since(10, 60, 0),
                 kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"second 60", "14.05.26 10:20:60 A 22.6,N,114.1,E", false, kDate26, Since(10, 20, 60),
                 kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"a negative hour", "14.05.26 -1:20:31 A 22.6,N,114.1,E", false, kDate26, Since(-1, 20, 31),
                 kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"month 13", "14.13.26 10:20:31 A 22.6,N,114.1,E", false, Code(14, 13, 26), 1, kHeldLat,
                 kHeldLon, 0, 0, 0},
        LineCase{"day 32", "32.05.26 10:20:31 A 22.6,N,114.1,E", false, Code(32, 5, 26), 1, kHeldLat,
                 kHeldLon, 0, 0, 0},
        LineCase{"day 0", "00.05.26 10:20:31 A 22.6,N,114.1,E", false, Code(0, 5, 26), 1, kHeldLat, kHeldLon,
                 0, 0, 0},
        LineCase{"the 31st of April", "31.04.26 10:20:31 A 22.6,N,114.1,E", false, Code(31, 4, 26), 1,
                 kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"the 29th of February of a common year", "29.02.26 10:20:31 A 22.6,N,114.1,E", false,
                 Code(29, 2, 26), 1, kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"the 29th of February of a leap year", "29.02.28 10:20:31 A 22.6,N,114.1,E", true,
                 Code(29, 2, 28), 1, 22.6, 114.1, 0, 0, 0},
        LineCase{"no date at all is still a fix", "xx.05.26 10:20:31 A 22.6,N,114.1,E", true, kNoDate, 1,
                 22.6, 114.1, 0, 0, 0},
        LineCase{"text with a position in it", "The quick brown 45.5 fox, jumps, 12.25, over", false, kNoDate,
                 Since(0, 0, 0), kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"a time cut short", "14.05.26 10:20 A 22.6,N,114.1,E", false, kDate26, Since(10, 20, 0),
                 kHeldLat, kHeldLon, 0, 0, 0},
        LineCase{"logged speed and heading", "14.05.26 10:20:31 A 22.6,N,114.1,E,5.4,89", true, kDate26, 1,
                 22.6, 114.1, 0, 540, 8900},
        LineCase{"a heading of 360 is north", "14.05.26 10:20:31 A 22.6,N,114.1,E,120.5,360", true, kDate26,
                 1, 22.6, 114.1, 0, 12050, 0},
        LineCase{"a speed and heading with blanks and a line end",
                 "14.05.26 10:20:31 A 22.6,N,114.1,E, 5.4 ,89\r", true, kDate26, 1, 22.6, 114.1, 0, 540,
                 8900},
        LineCase{"columns that are no numbers", "14.05.26 10:20:31 A 22.6,N,114.1,E,5.4km/h,east", true,
                 kDate26, 1, 22.6, 114.1, 0, 0, 0},
        LineCase{"a negative speed and a heading past 360", "14.05.26 10:20:31 A 22.6,N,114.1,E,-3,361", true,
                 kDate26, 1, 22.6, 114.1, 0, 0, 0},
        LineCase{"a speed no car reaches", "14.05.26 10:20:31 A 22.6,N,114.1,E,30000000,89", true, kDate26, 1,
                 22.6, 114.1, 0, 0, 8900},
        LineCase{"the speed of a line that gave no fix", "14.05.26 10:20:31 A 0.000000,N,0.000000,E,5.4,89",
                 false, kDate26, 1, kHeldLat, kHeldLon, 0, 0, 0}));

TEST(GpsLogParse, TheTrackKnowsTheLoggedSpeedAndCourseOnlyWhenEveryFixHasThem) {
    const std::string withColumns = "14.05.26 10:20:30 A 22.6,N,114.1,E,5.4,89\n"
                                    "14.05.26 10:20:31 A 22.7,N,114.2,E,6.0,90.5\n";
    // A line that gave no fix does not count against them.
    const CGpsTrack all = Parse("14.05.26 10:20:29 A 0.0,N,0.0,E\n" + withColumns + "garbage\n");
    // Both bits are set because each record with its own fix carries both columns; the no-fix
    // first line and the garbage line do not count.
    EXPECT_EQ(all.knows & (kKnowsSpeed | kKnowsCourse), kKnowsSpeed | kKnowsCourse);
    ASSERT_EQ(all.heldPosition.size(), 4u);
    // Marks the records without their own fix: the 0,0 line and the garbage line.
    EXPECT_EQ(all.heldPosition, (std::vector<bool>{true, false, false, true}));

    const CGpsTrack some = Parse(withColumns + "14.05.26 10:20:32 A 22.8,N,114.3,E\n");
    // One fix without the columns clears both bits.
    EXPECT_EQ(some.knows & (kKnowsSpeed | kKnowsCourse), 0u);
    EXPECT_TRUE(some.heldPosition.empty()); // every record a fix

    const CGpsTrack none = Parse("garbage\n14.05.26 99:99:99 A 999.0,N,-5000,E,abc,xyz\n");
    // With no fix at all, not even kKnowsDateTime is set, and neither record has its own fix.
    EXPECT_EQ(none.knows, 0u);
    EXPECT_FALSE(none.HasOwnFix(0));
    EXPECT_FALSE(none.HasOwnFix(1));
}

TEST(GpsLogParse, ALogBeginningWithoutAFixIsDatedFromItsFirstDatedFix) {
    // The first record's time of day (0, unreadable) is where the times count from; the
    // date and time of record 0 are counted back from the first fix that has them.
    const CGpsTrack track =
        Parse("garbage\nxx.05.26 10:20:30 A 22.6,N,114.1,E\n14.05.26 10:20:31 A 22.7,N,114.2,E");
    ASSERT_EQ(track.count, 3);
    ASSERT_TRUE(track.knows & kKnowsDateTime);
    // 2026-05-14T10:20:31Z is 1778754031; record 2 is 37231 s after record 0.
    EXPECT_EQ(track.firstFixUnixSeconds + track.records[2].timeSeconds, 1778754031);
    // Record 1 is one second earlier; together these put firstFixUnixSeconds at 1778754031 - 37231
    // = 1778716800, a whole number of days, which is midnight and matches record 0's time of day
    // of 0.
    EXPECT_EQ(track.firstFixUnixSeconds + track.records[1].timeSeconds, 1778754030);
}

} // namespace
