// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The play loop and the transport commands against stand-ins for the engine, the timers and
// the controls, with the real playlist, GPS log reader and track display.
#include "app/playback/PlaybackControl.h"

#include "map/NoTrackPage.h"
#include "tests/app/playback/FakePlaybackPorts.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A camera card: DCIM/100MEDIA/AMBA000N.MOV with GPS/GPS000N.txt two folders up.
struct Card {
    TempDir dir;
    std::string Movie(int n) const {
        return (dir.path() / ("DCIM/100MEDIA/AMBA000" + std::to_string(n) + ".MOV")).string();
    }
    // Writes ten lines one second apart, seconds 10 to 19, with latitude rising 0.001 a line; for
    // 22.5 the first line reads 22.500000,N and the last 22.509000,N.
    void WriteLog(int n, double latitude) const {
        std::string log;
        for (int s = 0; s < 10; ++s)
            log += "01.02.15 10:20:" + std::to_string(10 + s) + " A " + std::to_string(latitude + s * 0.001) +
                   ",N,114.050000,E\n";
        dir.Write("GPS/GPS000" + std::to_string(n) + ".txt", log);
    }
};

// The card comes first: the play loop writes its page there.
struct CardWithPage {
    Card card;
    std::string pagePath = (card.dir.path() / "Google-earth.html").string();
};

// CardWithPage is listed before FakePlayLoop, so the card folder and pagePath exist when pagePath
// is passed on.
class PlaybackTest : public ::testing::Test, protected CardWithPage, protected FakePlayLoop {
protected:
    PlaybackTest() : FakePlayLoop(pagePath) {
        // Only movies 1 and 2 get a log; movie 3 has none, and tests use it for the page shown
        // without a track.
        card.WriteLog(1, 22.5);
        card.WriteLog(2, 23.5);
        for (int n = 1; n <= 3; ++n) {
            engine.openable.insert(card.Movie(n));
            playList.AddItem(card.Movie(n));
        }
        // 30000 ms of movie gives a progress range of 0..30 seconds.
        engine.duration = 30000;
        // Mute state is reset here so that a mute left by an earlier test does not carry into this
        // one.
        ProgramMuteState() = {};
    }

    // The calls a command made, from a clean log.
    CallLog Run(void (CPlaybackControl::*command)()) {
        log.clear();
        (control.*command)();
        return log;
    }
    // Selects and plays item 0, then clears the log so later checks see only what follows the
    // start.
    void StartFirst() {
        ASSERT_TRUE(control.OpenAndPlay(playList.SelectItem(0)));
        log.clear();
    }
};

// The order is open, set the volume from the slider's 100, play, then start the play timer at 500
// ms. The ten log lines load as ten records, and the page is written and shown.
TEST_F(PlaybackTest, OpenAndPlayStartsTheMovieWithItsTrackAndThePlayTimer) {
    EXPECT_TRUE(control.OpenAndPlay(card.Movie(1).c_str()));
    EXPECT_EQ(log,
              (CallLog{"OpenMovie(" + card.Movie(1) + ")", "SetVolume(100)", "Play", "SetTimer(100,500)"}));
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].maximum, 30);
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].ticFreq, 0);
    EXPECT_EQ(track.count, 10);
    EXPECT_EQ(widgets.navigations, std::vector<std::string>{pagePath});
    EXPECT_TRUE(std::filesystem::exists(pagePath));
}

// An empty path and a null path fail before OpenMovie and only kill the play timer. A path that
// cannot be opened fails after OpenMovie, and the slider, track and page of the first movie stay
// as they were.
TEST_F(PlaybackTest, OpenAndPlayFailuresLeaveWhatWasShown) {
    StartFirst();
    EXPECT_FALSE(control.OpenAndPlay(""));
    EXPECT_FALSE(control.OpenAndPlay(nullptr));
    EXPECT_EQ(log, (CallLog{"KillTimer(100)", "KillTimer(100)"}));

    log.clear();
    EXPECT_FALSE(control.OpenAndPlay("/gone/AMBA0009.MOV"));
    EXPECT_EQ(log, CallLog{"OpenMovie(/gone/AMBA0009.MOV)"});
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].maximum, 30);
    EXPECT_EQ(track.count, 10);
    EXPECT_EQ(widgets.navigations.size(), 1u);

    // A movie without a log plays with the page that says so, not the last movie's map.
    log.clear();
    EXPECT_TRUE(control.OpenAndPlay(card.Movie(3).c_str()));
    EXPECT_EQ(track.count, 0);
    EXPECT_EQ(widgets.navigations, (std::vector<std::string>{pagePath, pagePath}));
    EXPECT_NE(ReadFileBytes(pagePath).find(kNoTrackText), std::string::npos);
}

// The maximum is the length in whole seconds, so 999 ms gives 0 and 3725000 ms gives 3725. A tic
// appears every hundredth of that from 100 s on, so 3725 / 100 gives 37, while 99 s gives 0.
TEST_F(PlaybackTest, SliderRangeFollowsTheMovieLength) {
    const struct {
        std::int64_t duration;
        int maximum, ticFreq;
    } cases[] = {{999, 0, 0}, {1000, 1, 0}, {99999, 99, 0}, {100000, 100, 1}, {3725000, 3725, 37}};
    for (const auto& c : cases) {
        engine.duration = c.duration;
        ASSERT_TRUE(control.OpenAndPlay(card.Movie(1).c_str()));
        EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].maximum, c.maximum) << c.duration;
        EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].ticFreq, c.ticFreq) << c.duration;
    }
}

TEST_F(PlaybackTest, TheTimerFollowsTheMovieAndMovesOnAtItsEnd) {
    StartFirst();
    // 61500 ms shows as 61 on the slider and as 1:01 in the tip, and the map gets one moveTo call.
    engine.position = 61500;
    control.OnTimer(TIMER_PLAY);
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].position, 61);
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].tip, "1:01");
    ASSERT_EQ(widgets.scriptCalls.size(), 1u);
    EXPECT_EQ(widgets.scriptCalls[0][0], "moveTo");

    // Paused: nothing moves.
    engine.playing = false;
    log.clear();
    control.OnTimer(TIMER_PLAY);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(widgets.scriptCalls.size(), 1u);

    // The end: the next item opens and its page replaces the first.
    engine.playing = true;
    engine.ended = true;
    control.OnTimer(TIMER_PLAY);
    EXPECT_EQ(playList.GetCurrentIndex(), 1);
    EXPECT_EQ(log.back(), "SetTimer(100,500)");
    EXPECT_EQ(widgets.navigations.size(), 2u);
    // Movie 2's log starts at latitude 23.5, so the track now loaded is movie 2's.
    EXPECT_NEAR(track.records[0].latitude, 23.5, 1e-9);
}

TEST_F(PlaybackTest, AfterTheLastItemTheTimerStopsAndTheMovieRestsAtItsEnd) {
    // Item 2 is the last, so at its end there is no next item to open.
    ASSERT_TRUE(control.OpenAndPlay(playList.SelectItem(2)));
    engine.ended = true;
    log.clear();
    control.OnTimer(TIMER_PLAY);
    EXPECT_EQ(log, CallLog{"KillTimer(100)"});
    EXPECT_TRUE(engine.open);
    EXPECT_FALSE(timers.running.count(TIMER_PLAY));
    // The slider reached the end, though the last tick saw the movie short of it.
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].position, 30);
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].tip, "0:30");
}

TEST_F(PlaybackTest, ANextItemThatCannotOpenStopsTheTimerInsteadOfLooping) {
    StartFirst();
    engine.openable.erase(card.Movie(2));
    engine.ended = true;
    control.OnTimer(TIMER_PLAY);
    // OpenMovie of item 1 is refused and the play timer is killed straight after, with no further
    // call.
    EXPECT_EQ(log, (CallLog{"OpenMovie(" + card.Movie(2) + ")", "KillTimer(100)"}));
}

// Most transport commands kill timer 101 first. The backward modes pause and then tick on timer
// 101 every 100 ms, while menu stop on a paused movie makes no call at all.
TEST_F(PlaybackTest, TransportCommandsMakeTheirCallsInOrder) {
    const std::string first = "OpenMovie(" + card.Movie(1) + ")";
    const struct {
        const char* name;
        bool open, playing;
        void (CPlaybackControl::*command)();
        CallLog calls;
    } cases[] = {
        {"play while playing pauses", true, true, &CPlaybackControl::OnPlay, {"KillTimer(101)", "Pause"}},
        {"play while paused resumes at 1x",
         true,
         false,
         &CPlaybackControl::OnPlay,
         {"KillTimer(101)", "SetRate(1.0)", "Play"}},
        {"pause", true, true, &CPlaybackControl::OnPause, {"KillTimer(101)", "Pause"}},
        {"pause without a movie", false, false, &CPlaybackControl::OnPause, {"KillTimer(101)"}},
        {"backward play",
         true,
         true,
         &CPlaybackControl::OnBackwardPlay,
         {"KillTimer(101)", "Pause", "SetRate(1.0)", "SetTimer(101,100)"}},
        {"fast backward",
         true,
         true,
         &CPlaybackControl::OnFastBackward,
         {"KillTimer(101)", "Pause", "SetRate(2.0)", "SetTimer(101,100)"}},
        {"backward without a movie", false, false, &CPlaybackControl::OnFastBackward, {}},
        {"fast forward",
         true,
         false,
         &CPlaybackControl::OnFastForward,
         {"KillTimer(101)", "Pause", "SetRate(2.0)", "Play"}},
        {"fast forward without a movie", false, false, &CPlaybackControl::OnFastForward, {}},
        {"back to the start",
         true,
         true,
         &CPlaybackControl::OnPreviousItem,
         {"KillTimer(101)", "SetPosition(0)"}},
        {"back to the start without a movie",
         false,
         false,
         &CPlaybackControl::OnPreviousItem,
         {"KillTimer(101)"}},
        {"stop", true, true, &CPlaybackControl::OnStop, {"Stop", "CloseMovie"}},
        {"menu stop while playing", true, true, &CPlaybackControl::OnMenuStop, {"Stop", "SetRate(1.0)"}},
        {"menu stop while paused", true, false, &CPlaybackControl::OnMenuStop, {}},
        {"escape with a movie",
         true,
         true,
         &CPlaybackControl::OnEscape,
         {"KillTimer(100)", "KillTimer(101)", "Stop", "CloseMovie"}},
        {"escape without a movie", false, false, &CPlaybackControl::OnEscape, {}},
    };
    // Only open and playing are set for each case; everything else on the engine carries over from
    // the case before.
    for (const auto& c : cases) {
        engine.open = c.open;
        engine.playing = c.playing;
        EXPECT_EQ(Run(c.command), c.calls) << c.name;
    }
    (void)first;
}

// Pause and fast backward keep current index 0. OnStop sets it to 3, the number of listed items,
// and returns the slider to 0.
TEST_F(PlaybackTest, PauseAndStepBackwardHoldTheRowAndStopClearsIt) {
    StartFirst();
    control.OnPause();
    control.OnFastBackward();
    EXPECT_EQ(playList.GetCurrentIndex(), 0);
    control.OnStop();
    EXPECT_EQ(playList.GetCurrentIndex(), 3);
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].position, 0);
}

TEST_F(PlaybackTest, PlayWithNoSelectedRowPlaysTheFirstItem) {
    widgets.selectedRow = -1;
    control.OnPlay();
    // OpenMovie is the second call that Play makes.
    EXPECT_EQ(log.at(1), "OpenMovie(" + card.Movie(1) + ")");
    EXPECT_EQ(playList.GetCurrentIndex(), 0);

    // With nothing listed, Play only stops the play timer.
    CPlayList empty;
    CPlaybackControl onEmpty{{engine, empty, track, trackPosition, timers, widgets, widgets, pagePath}};
    engine.open = engine.playing = false;
    log.clear();
    onEmpty.OnPlay();
    EXPECT_EQ(log, (CallLog{"KillTimer(101)", "KillTimer(100)"}));
}

// From the last item, OnNextItem kills both timers and stops and closes the movie, and the current
// index stays at 2.
TEST_F(PlaybackTest, NextItemOpensTheFollowingMovieOrEndsPlaybackAfterTheLast) {
    StartFirst();
    control.OnNextItem();
    EXPECT_EQ(log.at(1), "OpenMovie(" + card.Movie(2) + ")");
    control.OnNextItem();
    log.clear();
    control.OnNextItem();
    EXPECT_EQ(log, (CallLog{"KillTimer(101)", "KillTimer(100)", "KillTimer(101)", "Stop", "CloseMovie"}));
    EXPECT_EQ(playList.GetCurrentIndex(), 2);
}

// From 500 ms, each rewind tick steps back 200 ms: 300, then 100, then it stops at 0 and kills the
// rewind timer. The loop is capped at ten ticks so that a timer that never stops still ends the
// test.
TEST_F(PlaybackTest, StepsBackward200MillisecondsATickAndStopsAtTheStart) {
    StartFirst();
    engine.position = 500;
    control.OnBackwardPlay();
    std::vector<std::int64_t> positions;
    while (timers.running.count(TIMER_REWIND) && positions.size() < 10) {
        control.OnTimer(TIMER_REWIND);
        positions.push_back(engine.position);
    }
    EXPECT_EQ(positions, (std::vector<std::int64_t>{300, 100, 0}));
}

// Menu stop resets what the map and readouts show, both angles and every digit place, but it
// leaves the movie open.
TEST_F(PlaybackTest, MenuStopBlanksTheMapAndResetsTheReadouts) {
    StartFirst();
    control.OnMenuStop();
    EXPECT_EQ(widgets.navigations.back(), "about:blank");
    EXPECT_EQ(widgets.texts["angle1"], "0\u00B0");
    EXPECT_EQ(widgets.texts["angle2"], "0\u00B0");
    for (int place = 0; place < kReadoutDigits; ++place)
        EXPECT_EQ(widgets.texts["digit" + std::to_string(place)], "0") << place;
    EXPECT_TRUE(engine.open);
}

// Mute keeps the slider's 70 and shows 0. The next movie opens at volume 0, and unmuting puts the
// slider back to 70.
TEST_F(PlaybackTest, MuteSavesTheVolumeAndCarriesIntoTheNextMovie) {
    StartFirst();
    widgets.sliders[PlaybackSlider::Volume].position = 70;
    EXPECT_EQ(Run(&CPlaybackControl::OnMute), CallLog{"Mute(on)"});
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Volume].position, 0);

    log.clear();
    ASSERT_TRUE(control.OpenAndPlay(card.Movie(2).c_str()));
    EXPECT_EQ(log.at(1), "SetVolume(0)");

    EXPECT_EQ(Run(&CPlaybackControl::OnMute), CallLog{"Mute(off)"});
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Volume].position, 70);
}

// Volume follows its slider even with no movie open. The progress slider seeks, at seconds times
// 1000, only with a movie open: 12 gives SetPosition(12000).
TEST_F(PlaybackTest, SlidersSetTheVolumeAndSeekWhileDragged) {
    widgets.sliders[PlaybackSlider::Volume].position = 40;
    control.OnHScroll(PlaybackSlider::Volume);
    EXPECT_EQ(log, CallLog{"SetVolume(40)"});
    log.clear();
    widgets.sliders[PlaybackSlider::Progress].position = 12;
    control.OnHScroll(PlaybackSlider::Progress); // no movie: no seek
    EXPECT_TRUE(log.empty());
    StartFirst();
    control.OnHScroll(PlaybackSlider::Progress);
    EXPECT_EQ(log, CallLog{"SetPosition(12000)"});
}

// Without a movie neither call is logged. The step of -10 frames pauses, and the slider then reads
// the engine's 7000 ms as 7.
TEST_F(PlaybackTest, FrameStepsAndDragsReachTheEngineOnlyWithAMovie) {
    control.OnStepFrame(1);
    control.OnScrubbing(true);
    EXPECT_TRUE(log.empty());

    StartFirst();
    engine.position = 7000; // where the step lands: the slider follows it
    control.OnStepFrame(-10);
    EXPECT_EQ(log.front(), "StepFrames(-10)");
    EXPECT_FALSE(engine.playing);
    EXPECT_EQ(widgets.sliders[PlaybackSlider::Progress].position, 7);

    log.clear();
    control.OnScrubbing(true);
    control.OnScrubbing(false);
    EXPECT_EQ(log, (CallLog{"SetScrubbing(on)", "SetScrubbing(off)"}));
}

// With false while windowed nothing happens. true enters full screen, and false or OnEscape leaves
// it.
TEST_F(PlaybackTest, DoubleClicksSwitchFullScreen) {
    StartFirst();
    control.OnLButtonDblClk(false);
    EXPECT_TRUE(log.empty());
    control.OnLButtonDblClk(true);
    control.OnLButtonDblClk(false);
    control.OnLButtonDblClk(true);
    control.OnEscape();
    EXPECT_EQ(log, (CallLog{"EnterFullScreen", "LeaveFullScreen", "EnterFullScreen", "LeaveFullScreen"}));
}

// Close stops and closes the movie, frees the track's records and deletes the page file.
TEST_F(PlaybackTest, CloseStopsFreesTheTrackAndDeletesThePage) {
    StartFirst();
    ASSERT_TRUE(std::filesystem::exists(pagePath));
    control.OnClose();
    EXPECT_EQ(log, (CallLog{"Stop", "CloseMovie"}));
    EXPECT_EQ(track.count, 0);
    EXPECT_EQ(track.records, nullptr);
    EXPECT_FALSE(std::filesystem::exists(pagePath));
}

// Seconds are padded to two digits and minutes are not; hours show only from 3600 s on, so 3725 s
// reads 1:02:05.
TEST(PlayTimeText, HoursOnlyWhenThereAreAny) {
    EXPECT_EQ(FormatPlayTime(0), "0:00");
    EXPECT_EQ(FormatPlayTime(59), "0:59");
    EXPECT_EQ(FormatPlayTime(61), "1:01");
    EXPECT_EQ(FormatPlayTime(3725), "1:02:05");
}

} // namespace
