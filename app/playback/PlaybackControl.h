// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/PlaybackPorts.h"
#include "app/playlist/PlayList.h"
#include "gps/GpsTrack.h"
#include "map/BrowserPort.h"
#include "map/TrackPosition.h"

#include <string>
#include <vector>

// Timer ids and periods of the play loop.
inline constexpr int TIMER_PLAY = 100;
inline constexpr int TIMER_PLAY_MS = 500;
inline constexpr int TIMER_REWIND = 101;
inline constexpr int TIMER_REWIND_MS = 100;

// Mute is one switch for the whole program, like the volume it saved.
struct MuteState {
    bool m_bMuted = false;
    int m_nSavedVolume = 0;
};
MuteState& ProgramMuteState();

// The play loop and the transport commands of the player window: plain logic over the
// engine, the playlist, the window's timers and controls, and the track display. The
// engine never calls back; every change is found by polling on TIMER_PLAY.
class CPlaybackControl final {
public:
    struct Ports {
        IPlaybackEngine& engine;
        CPlayList& playList;
        CGpsTrack& track;
        CTrackPosition& trackPosition;
        IWindowTimers& timers;
        IPlaybackWidgets& widgets;
        IBrowserPort& browser;
        std::string mapPagePath; // the page the track display writes; deleted on close
    };

    explicit CPlaybackControl(Ports ports) : m(std::move(ports)) {}

    // Opens the movie at path and starts it with its track; false (and nothing changed but
    // TIMER_PLAY stopped for an empty path) when it cannot be opened.
    bool OpenAndPlay(const char* path);
    void ShowPlayTime();
    void OnTimer(int id);

    void OnPlay();
    void OnPause();
    void OnBackwardPlay();
    void OnFastBackward();
    void OnFastForward();
    void OnNextItem();
    void OnPreviousItem();
    void OnStop();
    void OnMenuStop();
    void OnEscape();
    void OnMute();
    // A slider moved, by any means.
    void OnHScroll(PlaybackSlider slider);
    // A double-click at (x, y) of the window; inVideo tells whether it lies in the video area.
    void OnLButtonDblClk(bool inVideo);
    // "." and ",": a frame on or back; the slider and the map's marker follow the frame.
    void OnStepFrame(int frames);
    // The progress slider's thumb taken and let go.
    void OnScrubbing(bool dragging);
    // The window is closing: the movie stops and closes, the track goes, the page is deleted.
    void OnClose();
    // The playing row was deleted from the list: the play loop stops and the movie closes.
    void OnCurrentItemRemoved();
    // Both timers stop, the movie stops and closes, the playing row's marker is cleared.
    void EndOfPlayback();

    // Key V: the layout of a camera's channels; a click in the video area.
    void OnCycleChannelLayout() { m.engine.CycleChannelLayout(); }
    void OnVideoClick(int x, int y) { m.engine.ClickVideo(x, y); }

private:
    // The channels of the playlist's current item when path is its main one; else none.
    std::vector<ChannelFile> CurrentChannels(const char* path) const;

    void StepBackward(double rate);

    Ports m;
};

// The play time as the progress slider's tip shows it: "1:02:05", or "1:01" under an hour.
std::string FormatPlayTime(int seconds);
