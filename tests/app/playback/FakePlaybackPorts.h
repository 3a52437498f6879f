// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/PlaybackControl.h"
#include "app/playback/PlaybackPorts.h"
#include "app/playlist/PlayList.h"
#include "map/BrowserPort.h"
#include "map/ReadoutPort.h"
#include "map/TrackPosition.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Every call the play loop makes, in order, as text: "Play", "SetTimer(100,500)", ...
using CallLog = std::vector<std::string>;

// An engine whose answers are set by the test and whose state follows the calls the way
// the real one does (Play makes it playing, CloseMovie makes it closed).
class FakeEngine final : public IPlaybackEngine {
public:
    // The log is held by reference, so it must outlive the engine; FakePlayLoop and the snapshot
    // fixture both declare their log before the engine, so the log is built first.
    explicit FakeEngine(CallLog& log) : m_log(log) {}

    // OpenMovie refuses any path not in this set and leaves the engine's state as it was, so a
    // test can make a playlist item unopenable by erasing its path.
    std::set<std::string> openable; // paths OpenMovie accepts
    // GetDuration reports this only while a movie is open, and 0 otherwise.
    std::int64_t duration = 0;      // of every movie it opens
    // Nothing advances this on its own, not even Play; tests set it to stand for where the movie
    // has got to.
    std::int64_t position = 0;
    // ended is consumed by the next CheckMovieEnd; the other flags follow the calls, and tests may
    // also set them directly to set up a case.
    bool open = false, playing = false, ended = false, fullScreen = false;

    // The call is logged before the path is checked, so a refused open still shows in the log; a
    // successful one opens paused at position 0.
    bool OpenMovie(const std::string& path) override {
        Log("OpenMovie(" + path + ")");
        if (!openable.count(path))
            return false;
        open = true;
        playing = false;
        position = 0;
        return true;
    }
    // Closing clears playing too, but it leaves position and fullScreen untouched.
    void CloseMovie() override { Log("CloseMovie"), open = playing = false; }
    // Play only takes effect with a movie open, because playing becomes whatever open is.
    void Play() override { Log("Play"), playing = open; }
    void Pause() override { Log("Pause"), playing = false; }
    // Stop rewinds to 0 and pauses but leaves the movie open; only CloseMovie closes it.
    void Stop() override { Log("Stop"), playing = false, position = 0; }
    bool IsPlaying() override { return playing; }
    bool IsOpen() override { return open; }
    // Reports the end once for each time a test sets ended, and on every call while no movie is
    // open, so a closed engine always looks finished to the play loop.
    bool CheckMovieEnd() override {
        const bool end = ended || !open;
        ended = false;
        return end;
    }
    std::int64_t GetPosition() override { return position; }
    void SetPosition(std::int32_t ms) override {
        Log("SetPosition(" + std::to_string(ms) + ")"), position = ms;
    }
    std::int64_t GetDuration() override { return open ? duration : 0; }
    // Only the first three characters of the number are logged: std::to_string(1.0) is "1.000000",
    // which logs as SetRate(1.0).
    void SetRate(double rate) override { Log("SetRate(" + std::to_string(rate).substr(0, 3) + ")"); }
    void SetVolume(std::int32_t level) override { Log("SetVolume(" + std::to_string(level) + ")"); }
    void Mute(bool on) override { Log(on ? "Mute(on)" : "Mute(off)"); }
    void EnterFullScreen() override { Log("EnterFullScreen"), fullScreen = true; }
    void LeaveFullScreen() override { Log("LeaveFullScreen"), fullScreen = false; }
    bool IsFullScreen() override { return fullScreen; }
    void SetScrubbing(bool dragging) override { Log(dragging ? "SetScrubbing(on)" : "SetScrubbing(off)"); }
    // The step is logged even with no movie, where it fails; with a movie it pauses and leaves
    // position alone, so a test sets position to where the step lands.
    bool StepFrames(int frames) override {
        Log("StepFrames(" + std::to_string(frames) + ")");
        if (!open)
            return false;
        playing = false;
        return true;
    }
    // The frame on screen while a movie is open; none when empty.
    std::vector<std::uint8_t> frame;
    // The caller gets its own copy of frame. size is zeroed first, so it reads 0 whenever nullptr
    // comes back, which happens with no movie open or an empty frame.
    std::unique_ptr<std::uint8_t[]> CaptureFrame(std::int32_t* size) override {
        Log("CaptureFrame");
        *size = 0;
        if (!open || frame.empty())
            return nullptr;
        auto copy = std::make_unique<std::uint8_t[]>(frame.size());
        std::copy(frame.begin(), frame.end(), copy.get());
        *size = static_cast<std::int32_t>(frame.size());
        return copy;
    }

private:
    void Log(const std::string& call) { m_log.push_back(call); }
    CallLog& m_log;
};

// Writes each SetTimer and KillTimer into the shared log in call order, and keeps the ids that are
// set and not yet killed.
class FakeTimers final : public IWindowTimers {
public:
    explicit FakeTimers(CallLog& log) : m_log(log) {}
    // Setting an id twice keeps one entry, and killing an id that is not running only logs the
    // call.
    std::set<int> running;
    void SetTimer(int id, int ms) override {
        m_log.push_back("SetTimer(" + std::to_string(id) + "," + std::to_string(ms) + ")");
        running.insert(id);
    }
    void KillTimer(int id) override {
        m_log.push_back("KillTimer(" + std::to_string(id) + ")");
        running.erase(id);
    }

private:
    CallLog& m_log;
};

// These are the values of a slider nothing has configured yet: a range of 0..1000, a tic every 100
// and a tip of "0".
struct SliderState {
    int position = 0, minimum = 0, maximum = 1000, ticFreq = 100;
    std::string tip = "0";
};

class FakeWidgets final : public IPlaybackWidgets, public IReadoutPort, public IBrowserPort {
public:
    // The volume slider starts full, at 100 of 0..100 with no tics and an empty tip; progress
    // starts at the defaults. operator[] adds a default entry for any other id that is read.
    std::map<PlaybackSlider, SliderState> sliders{{PlaybackSlider::Volume, {100, 0, 100, 0, ""}},
                                                  {PlaybackSlider::Progress, {}}};
    // The row GetFirstSelectedRow reports; -1 stands for no selected row.
    int selectedRow = -1;
    // What the readouts show: "angle1", "angle2", "digit0" (units) ... "digit5".
    std::map<std::string, std::string> texts;
    // Each address passed to Navigate, in order, so tests can count how many times a page was
    // shown.
    std::vector<std::string> navigations;
    // Each script call is kept as its function name followed by its arguments; the call always
    // reports success.
    std::vector<std::vector<std::string>> scriptCalls;

    int GetSliderPos(PlaybackSlider id) override { return sliders[id].position; }
    void SetSliderPos(PlaybackSlider id, int position) override { sliders[id].position = position; }
    void SetSliderRange(PlaybackSlider id, int minimum, int maximum) override {
        sliders[id].minimum = minimum;
        sliders[id].maximum = maximum;
    }
    void SetSliderTicFreq(PlaybackSlider id, int frequency) override { sliders[id].ticFreq = frequency; }
    bool SetSliderTipText(PlaybackSlider id, const std::string& text) override {
        sliders[id].tip = text;
        return true;
    }
    int GetFirstSelectedRow() override { return selectedRow; }
    void ShowAngle(int which, const std::string& text) override {
        texts["angle" + std::to_string(which)] = text;
    }
    // Digits are stored as text under "digit" plus the place, so they compare with the strings the
    // readouts show.
    void ShowDigit(int place, int digit) override {
        texts["digit" + std::to_string(place)] = std::to_string(digit);
    }
    void Navigate(const std::string& address) override { navigations.push_back(address); }
    bool CallScriptFunction(const std::string& name, const std::vector<std::string>& args) override {
        std::vector<std::string> call{name};
        call.insert(call.end(), args.begin(), args.end());
        scriptCalls.push_back(call);
        return true;
    }
};

// The play loop over the stand-ins, with the real playlist and track display: what the
// tests of the play loop and of the commands that drive it build on. pagePath is where the
// track display writes its map page.
struct FakePlayLoop {
    // Members are built in declaration order, not in the order of this list, so log, engine,
    // timers, widgets, playList and track all exist before trackPosition and control take them.
    // The PlayClock lambdas read the engine on each call, so the track display sees the current
    // position and duration.
    explicit FakePlayLoop(const std::string& pagePath)
        : trackPosition(
              track,
              PlayClock{[this] { return engine.GetPosition(); }, [this] { return engine.GetDuration(); }},
              widgets, widgets, pagePath),
          control({engine, playList, track, trackPosition, timers, widgets, widgets, pagePath}) {}

    // Engine and timers write into the same log, so one list shows their calls interleaved in the
    // order the play loop made them.
    CallLog log;
    FakeEngine engine{log};
    FakeTimers timers{log};
    FakeWidgets widgets;
    CPlayList playList;
    CGpsTrack track;
    CTrackPosition trackPosition;
    // Declared last, because it takes every member above.
    CPlaybackControl control;
};
