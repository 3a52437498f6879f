// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which movies of the playlist form one drive, and where their fixes fall on its clock.
#include "gps/TrackRecord.h"
#include "tests/trip/TripLogs.h"
#include "trip/ClipTimeline.h"
#include "trip/Trip.h"

#include <gtest/gtest.h>

namespace {

// One playlist movie and the log it is given. A null date stores no log at all, so the loader
// clears the track; an empty date stores a log whose times cannot be read. fixes counts the lines,
// one a second.
struct Clip {
    const char* path;
    const char* date; // "" for a log without readable times
    const char* time;
    int fixes;
};

// playing is the index handed to BuildTrip. first and last are the playlist indices expected for
// the trip's first and last clips, both inclusive.
struct TripCase {
    const char* name;
    std::vector<Clip> playList;
    int playing;
    int first, last; // the trip's playlist indices
};

// A movie of 60 fixes from 09:30:00 logs its last fix at 09:30:59. A next movie from 09:31:28
// leaves 29 s, and one from 09:31:29 leaves 30 s; both join. One from 09:31:30 leaves 31 s and
// splits. Without readable times, only consecutive numbers with the same name and folder join, and
// the extension's case does not matter. In the out-of-order case the list goes back in time before
// index 1 and jumps 61 s after it, so index 1 stands alone.
const std::vector<TripCase> kCases = {
    {"BackToBack",
     {{"/c/DCIM/AMBA0001.MOV", "14.05.26", "09:30:00", 60},
      {"/c/DCIM/AMBA0002.MOV", "14.05.26", "09:31:00", 60},
      {"/c/DCIM/AMBA0003.MOV", "14.05.26", "09:32:00", 60}},
     1,
     0,
     2},
    {"TheBoundaryFixRepeated",
     {{"/c/a.MOV", "14.05.26", "09:30:00", 60}, {"/c/b.MOV", "14.05.26", "09:30:59", 60}},
     0,
     0,
     1},
    {"A29SecondGapJoins",
     {{"/c/a.MOV", "14.05.26", "09:30:00", 60}, {"/c/b.MOV", "14.05.26", "09:31:28", 60}},
     1,
     0,
     1},
    {"A30SecondGapJoins",
     {{"/c/a.MOV", "14.05.26", "09:30:00", 60}, {"/c/b.MOV", "14.05.26", "09:31:29", 60}},
     1,
     0,
     1},
    {"A31SecondGapSplits",
     {{"/c/a.MOV", "14.05.26", "09:30:00", 60}, {"/c/b.MOV", "14.05.26", "09:31:30", 60}},
     1,
     1,
     1},
    {"ASplitInTheMiddle",
     {{"/c/a.MOV", "14.05.26", "09:30:00", 60},
      {"/c/b.MOV", "14.05.26", "09:31:00", 60},
      {"/c/c.MOV", "14.05.26", "10:00:00", 60},
      {"/c/d.MOV", "14.05.26", "10:01:00", 60}},
     3,
     2,
     3},
    {"MidnightBetweenClips",
     {{"/c/a.MOV", "14.05.26", "23:59:00", 60}, {"/c/b.MOV", "15.05.26", "00:00:10", 60}},
     0,
     0,
     1},
    {"MidnightInsideAClip",
     {{"/c/a.MOV", "14.05.26", "23:59:30", 60}, {"/c/b.MOV", "15.05.26", "00:00:35", 60}},
     1,
     0,
     1},
    {"TheSameTimeOfDayADayLaterSplits",
     {{"/c/a.MOV", "14.05.26", "09:30:00", 60}, {"/c/b.MOV", "15.05.26", "09:31:00", 60}},
     1,
     1,
     1},
    {"OutOfOrderInThePlayList",
     {{"/c/DCIM/AMBA0002.MOV", "14.05.26", "09:31:00", 60},
      {"/c/DCIM/AMBA0001.MOV", "14.05.26", "09:30:00", 60},
      {"/c/DCIM/AMBA0003.MOV", "14.05.26", "09:32:00", 60}},
     1,
     1,
     1},
    {"NoTimesConsecutiveNumbers",
     {{"/c/DCIM/AMBA0009.MOV", "", "", 60},
      {"/c/DCIM/AMBA0010.MOV", "", "", 60},
      {"/c/DCIM/AMBA0011.mov", "", "", 60}},
     0,
     0,
     2},
    {"NoTimesANumberSkipped",
     {{"/c/DCIM/AMBA0001.MOV", "", "", 60}, {"/c/DCIM/AMBA0003.MOV", "", "", 60}},
     0,
     0,
     0},
    {"NoTimesAnotherFolder",
     {{"/c/DCIM/AMBA0001.MOV", "", "", 60}, {"/d/DCIM/AMBA0002.MOV", "", "", 60}},
     1,
     1,
     1},
    {"NoTimesAnotherName",
     {{"/c/DCIM/AMBA0001.MOV", "", "", 60}, {"/c/DCIM/FILE0002.MOV", "", "", 60}},
     0,
     0,
     0},
    {"NoLogAtAllConsecutiveNumbers",
     {{"/c/DCIM/AMBA0001.MOV", nullptr, nullptr, 0}, {"/c/DCIM/AMBA0002.MOV", nullptr, nullptr, 0}},
     0,
     0,
     1},
    {"OneWithTimesOneWithoutGoesByName",
     {{"/c/DCIM/AMBA0001.MOV", "14.05.26", "09:30:00", 60}, {"/c/DCIM/AMBA0002.MOV", "", "", 60}},
     1,
     0,
     1},
    {"ASingleClip", {{"/c/DCIM/AMBA0001.MOV", "14.05.26", "09:30:00", 60}}, 0, 0, 0},
};

class TripJoinTest : public ::testing::TestWithParam<TripCase> {};

// BuildTrip reads logs through the cache. TripAround then answers from the spans alone, and both
// must agree on the same bounds.
TEST_P(TripJoinTest, JoinsTheNeighboursOfTheDrive) {
    const TripCase& c = GetParam();
    MemoryLogs logs;
    std::vector<std::string> paths;
    for (const Clip& clip : c.playList) {
        paths.push_back(clip.path);
        // Only a non-null date stores a log. Paths left out make the loader clear the track, which
        // is the "no log at all" case.
        if (clip.date)
            logs.logs[clip.path] = CameraLog(clip.date, clip.time, clip.fixes);
    }
    CTrackCache cache(logs.Loader());
    const Trip trip = BuildTrip(paths, c.playing, cache);
    // The playing movie always belongs to its own trip, so no case can give an empty one.
    ASSERT_FALSE(trip.Empty());
    EXPECT_EQ(trip.clips.front().playListIndex, c.first);
    EXPECT_EQ(trip.clips.back().playListIndex, c.last);
    // currentClip indexes trip.clips, not the playlist. Mapping it back through playListIndex must
    // land on the playing movie.
    EXPECT_EQ(trip.clips[std::size_t(trip.currentClip)].playListIndex, c.playing);

    // The same answer over the whole playlist at once.
    std::vector<ClipSpan> spans;
    // Spans are pushed in playlist order, so the indices TripAround returns are playlist indices
    // and compare directly with first and last.
    for (const std::string& path : paths)
        spans.push_back(cache.Span(path));
    const TripBounds bounds = TripAround(spans, c.playing);
    EXPECT_EQ(bounds.first, c.first);
    EXPECT_EQ(bounds.last, c.last);

    // One clock: no fix of a later clip comes before one of an earlier clip.
    double previous = -1;
    // previous starts at -1 so that a first fix at trip second 0 passes. The check runs across
    // clip boundaries too, including cases that join by file number.
    for (const TripClip& clip : trip.clips)
        for (double t : clip.seconds) {
            EXPECT_GE(t, previous) << clip.path;
            previous = t;
        }
}

// Each instance is named after its case, so a failure names the scenario.
INSTANTIATE_TEST_SUITE_P(Trips, TripJoinTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The trip clock counts from the first clip's first fix at 23:59:30. Its fix 30 lands at 00:00:00
// on the next day, 30 s in, and its last fix at 59. The second clip's 00:00:45 is 75 s on, and its
// 10 fixes end at 84, which is the Duration.
TEST(TripClock, PlacesEachClipAtItsOwnTimeAcrossMidnight) {
    MemoryLogs logs;
    logs.logs["/a.MOV"] = CameraLog("14.05.26", "23:59:30", 60); // to 00:00:29
    logs.logs["/b.MOV"] = CameraLog("15.05.26", "00:00:45", 10);
    CTrackCache cache(logs.Loader());
    const Trip trip = BuildTrip({"/a.MOV", "/b.MOV"}, 0, cache);
    ASSERT_EQ(trip.clips.size(), 2u);
    EXPECT_DOUBLE_EQ(trip.clips[0].seconds[30], 30); // 00:00:00, not a day back
    EXPECT_DOUBLE_EQ(trip.clips[0].End(), 59);
    EXPECT_DOUBLE_EQ(trip.clips[1].Start(), 75);
    EXPECT_DOUBLE_EQ(trip.Duration(), 84);

    // Without dates the next clip follows a second after the last fix.
    MemoryLogs undated;
    undated.logs["/c/AMBA0001.MOV"] = CameraLog("", "", 20);
    undated.logs["/c/AMBA0002.MOV"] = CameraLog("", "", 20);
    CTrackCache undatedCache(undated.Loader());
    const Trip plain = BuildTrip({"/c/AMBA0001.MOV", "/c/AMBA0002.MOV"}, 1, undatedCache);
    ASSERT_EQ(plain.clips.size(), 2u);
    // With no readable times the clips still follow one another on the clock and never overlap.
    EXPECT_GT(plain.clips[1].Start(), plain.clips[0].End());
}

TEST(TripClock, AGarbledTimeInALogNeverTurnsTheClockBackOrFlingsItAhead) {
    MemoryLogs logs;
    // The readings of 09:30:02 and 09:30:03 carry dates that go back or leap far ahead. They take
    // the previous second, 1, while the good 09:30:04 keeps its 4. The span's last fix is 4 s
    // after its first.
    logs.logs["/a.MOV"] = "14.05.26 09:30:00 A 22.5,N,114.1,E\n"
                          "14.05.26 09:30:01 A 22.6,N,114.2,E\n"
                          "04.05.26 09:30:02 A 22.7,N,114.3,E\n" // ten days back
                          "14.05.99 09:30:03 A 22.8,N,114.4,E\n" // 73 years ahead
                          "14.05.26 09:30:04 A 22.9,N,114.5,E\n";
    CTrackCache cache(logs.Loader());
    const Trip trip = BuildTrip({"/a.MOV"}, 0, cache);
    ASSERT_EQ(trip.clips.size(), 1u);
    EXPECT_EQ(trip.clips[0].seconds, (std::vector<double>{0, 1, 1, 1, 4}));
    EXPECT_EQ(cache.Span("/a.MOV").lastFixUnix, *cache.Span("/a.MOV").firstFixUnix + 4);
}

// Six clips come in pairs two hours apart. Playing 3 gives the trip of clips 2 and 3; clips 1 and
// 4 are read only to find the edges. Building again from clip 2 is the same trip and must come
// from the cache without a second read.
TEST(TripClock, ReadsOnlyTheNeighboursThatMatterAndEachOnce) {
    MemoryLogs logs;
    std::vector<std::string> paths;
    const char* times[] = {"09:00:00", "09:01:00", "11:00:00", "11:01:00", "13:00:00", "13:01:00"};
    for (int i = 0; i < 6; ++i) {
        paths.push_back("/c/clip" + std::to_string(i) + ".MOV");
        logs.logs[paths.back()] = CameraLog("14.05.26", times[i], 60);
    }
    CTrackCache cache(logs.Loader());
    const Trip trip = BuildTrip(paths, 3, cache);
    ASSERT_EQ(trip.clips.size(), 2u);
    // The trip (2, 3) and the movies just outside it (1, 4); nothing further out.
    EXPECT_EQ(logs.reads.size(), 4u);
    EXPECT_FALSE(logs.reads.contains(paths[0]));
    EXPECT_FALSE(logs.reads.contains(paths[5]));
    BuildTrip(paths, 2, cache);
    for (const auto& [path, count] : logs.reads)
        EXPECT_EQ(count, 1) << path;
}

// Clip a holds trip seconds 0 to 59, and b starts at 80. At 65 s the first clip's end is 6 s away
// and b's start is 15 s away, so clip 0 wins. At 75 s clip 1 is nearer. 1e9 clamps to the last
// fix, 59, and -5 clamps to fix 0.
TEST(TripClock, FindsTheFixOfATimeAndThePlayPositionOfAFix) {
    MemoryLogs logs;
    logs.logs["/a.MOV"] = CameraLog("14.05.26", "09:30:00", 60);
    logs.logs["/b.MOV"] = CameraLog("14.05.26", "09:31:20", 60); // 20 s after the first ends
    CTrackCache cache(logs.Loader());
    const Trip trip = BuildTrip({"/a.MOV", "/b.MOV"}, 0, cache);
    ASSERT_EQ(trip.clips.size(), 2u);
    EXPECT_EQ(FixAtTripTime(trip, 10.4).clip, 0);
    EXPECT_EQ(FixAtTripTime(trip, 10.4).fix, 10);
    EXPECT_EQ(FixAtTripTime(trip, 65).clip, 0); // in the gap, nearer the first clip's end
    EXPECT_EQ(FixAtTripTime(trip, 75).clip, 1);
    EXPECT_EQ(FixAtTripTime(trip, 75).fix, 0);
    EXPECT_EQ(FixAtTripTime(trip, 1e9).fix, 59);
    EXPECT_EQ(FixAtTripTime(trip, -5).fix, 0);

    // Played halfway through the second clip: its fix 30, 30 s into it.
    EXPECT_DOUBLE_EQ(TripTimeOfPlay(trip, 1, 30000, 60000), 110);
    // Fix 30 of the second clip is at 80 + 30 = 110 s. Half a second more of play interpolates to
    // 110.5.
    EXPECT_DOUBLE_EQ(TripTimeOfPlay(trip, 1, 30500, 60000), 110.5);

    // The player selects exactly the fix sought, whatever the rounding.
    for (int count : {1, 7, 60, 61, 86400})
        for (std::int64_t duration : {59999LL, 60000LL, 3600001LL, 86400000LL})
            for (int fix : {0, 1, count / 3, count - 1}) {
                // Only durations of at least one millisecond per fix are tried. Mapping a fix to a
                // play position and back must return that same fix.
                if (duration >= count)
                    EXPECT_EQ(SelectTrackRecord(PlayPositionOfFix(fix, count, duration), duration, count),
                              std::min(fix, count - 1))
                        << count << " " << duration << " " << fix;
            }
}

} // namespace
