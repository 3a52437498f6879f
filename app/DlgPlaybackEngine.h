// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/PlaybackPorts.h"
#include "media/MoviePlayer.h"

#include <functional>

// The engine as the play loop sees it: CMoviePlayer with the window as the video's owner
// and the window's video rectangle as its area.
class CDlgPlaybackEngine final : public IPlaybackEngine {
public:
    CDlgPlaybackEngine(CMoviePlayer& player, WindowHandle owner, std::function<VideoRect()> videoRect)
        : m_player(player), m_owner(owner), m_videoRect(std::move(videoRect)) {}

    bool OpenMovie(const std::string& path) override {
        const bool opened = m_player.OpenMovie(path, m_owner, m_videoRect());
        // The engine has already told a movie cut short from other failures.
        if (!opened && m_cutShort && m_player.GetOpenError() == MediaError::CutShort)
            m_cutShort(path);
        return opened;
    }
    bool OpenRecording(const std::string& path, const std::vector<ChannelFile>& channels) override {
        if (!OpenMovie(path))
            return false;
        std::vector<MovieChannel> others;
        for (std::size_t i = 1; i < channels.size(); ++i)
            others.push_back({channels[i].path, channels[i].offsetMs});
        if (!others.empty())
            m_player.OpenChannels(others);
        return true;
    }
    // Told of every movie that fails to open.
    void OnCutShortMovie(std::function<void(const std::string&)> cutShort) {
        m_cutShort = std::move(cutShort);
    }
    void CloseMovie() override { m_player.CloseMovie(); }
    void Play() override { m_player.Play(); }
    void Pause() override { m_player.Pause(); }
    void Stop() override { m_player.Stop(); }
    bool IsPlaying() override { return m_player.IsPlaying(); }
    bool IsOpen() override { return m_player.IsOpen(); }
    bool CheckMovieEnd() override { return m_player.CheckMovieEnd(); }
    std::int64_t GetPosition() override { return m_player.GetPosition(); }
    void SetPosition(std::int32_t milliseconds) override { m_player.SetPosition(milliseconds); }
    std::int64_t GetDuration() override { return m_player.GetDuration(); }
    void SetRate(double rate) override { m_player.SetRate(rate); }
    void SetVolume(std::int32_t level) override { m_player.SetVolume(level); }
    void Mute(bool on) override { m_player.Mute(on); }
    void EnterFullScreen() override { m_player.EnterFullScreen(); }
    void LeaveFullScreen() override { m_player.LeaveFullScreen(); }
    bool IsFullScreen() override { return m_player.IsFullScreen(); }
    void SetScrubbing(bool dragging) override { m_player.SetScrubbing(dragging); }
    bool StepFrames(int frames) override {
        return frames > 0 ? m_player.StepForward(frames) : m_player.StepBackward(-frames);
    }
    std::unique_ptr<std::uint8_t[]> CaptureFrame(std::int32_t* size) override {
        return m_player.CaptureFrame(size);
    }

private:
    CMoviePlayer& m_player;
    WindowHandle m_owner;
    std::function<VideoRect()> m_videoRect;
    std::function<void(const std::string&)> m_cutShort;
};
