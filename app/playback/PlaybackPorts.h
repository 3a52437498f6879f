// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playlist/CameraChannels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the playback logic needs of the engine: the movie in the window's video area.
// The window's adapter passes itself as the owner and its video rectangle to OpenMovie.
class IPlaybackEngine {
public:
    virtual bool OpenMovie(const std::string& path) = 0;
    // A movie with the camera's other channels of the moment (channels[0] is path itself);
    // without channels it is OpenMovie. Channels that fail to open are left out.
    virtual bool OpenRecording(const std::string& path, const std::vector<ChannelFile>& channels) {
        (void)channels;
        return OpenMovie(path);
    }
    // The next layout of a camera's channels in the video area; nothing for a movie of one.
    virtual void CycleChannelLayout() {}
    // A click in the video area, in the window's coordinates: on the small picture it
    // swaps the two channels.
    virtual void ClickVideo(int x, int y) {
        (void)x;
        (void)y;
    }
    virtual void CloseMovie() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsOpen() = 0;
    virtual bool CheckMovieEnd() = 0;
    virtual std::int64_t GetPosition() = 0; // milliseconds
    virtual void SetPosition(std::int32_t milliseconds) = 0;
    virtual std::int64_t GetDuration() = 0; // milliseconds
    virtual void SetRate(double rate) = 0;
    virtual void SetVolume(std::int32_t level) = 0;
    virtual void Mute(bool on) = 0;
    virtual void EnterFullScreen() = 0;
    virtual void LeaveFullScreen() = 0;
    virtual bool IsFullScreen() = 0;
    // While the user drags the progress slider the engine seeks to key frames only; letting
    // go seeks exactly.
    virtual void SetScrubbing(bool dragging) = 0;
    // One or more frames on (frames > 0) or back, pausing first; false when it cannot.
    virtual bool StepFrames(int frames) = 0;
    // The frame on screen as a packed bitmap and its size in bytes; null when there is none.
    virtual std::unique_ptr<std::uint8_t[]> CaptureFrame(std::int32_t* size) = 0;
    // Every channel's frame on screen, the front first; a channel without a picture is left
    // out. A movie of one channel gives its one frame.
    virtual std::vector<std::vector<std::uint8_t>> CaptureChannelFrames() {
        std::int32_t size = 0;
        const std::unique_ptr<std::uint8_t[]> frame = CaptureFrame(&size);
        if (!frame || size <= 0)
            return {};
        return {std::vector<std::uint8_t>(frame.get(), frame.get() + size)};
    }

protected:
    ~IPlaybackEngine() = default;
};

// The window's timers by id: setting a running timer restarts it.
class IWindowTimers {
public:
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;

protected:
    ~IWindowTimers() = default;
};

// The two sliders of the play loop: the volume (0 to 100) and the play position in seconds.
enum class PlaybackSlider { Volume, Progress };

// The sliders and the playlist's selection as the playback logic moves and reads them.
class IPlaybackWidgets {
public:
    virtual int GetSliderPos(PlaybackSlider slider) = 0;
    // Moves the thumb without sending a scroll notification.
    virtual void SetSliderPos(PlaybackSlider slider, int position) = 0;
    virtual void SetSliderRange(PlaybackSlider slider, int minimum, int maximum) = 0;
    virtual void SetSliderTicFreq(PlaybackSlider slider, int frequency) = 0;
    // The text the slider's tip shows; false when the slider has no tip.
    virtual bool SetSliderTipText(PlaybackSlider slider, const std::string& text) = 0;
    // The first selected row of the playlist's view, -1 when none is.
    virtual int GetFirstSelectedRow() = 0;

protected:
    ~IPlaybackWidgets() = default;
};
