// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ChannelView.h"
#include "app/playback/PlaybackPorts.h"
#include "media/MoviePlayer.h"

#include <functional>

// The engine as the play loop sees it: CMoviePlayer with the window as the video's owner
// and the window's video rectangle as its area.
class CDlgPlaybackEngine final : public IPlaybackEngine {
public:
    CDlgPlaybackEngine(CMoviePlayer& player, WindowHandle owner, std::function<VideoRect()> videoRect)
        : m_player(player), m_owner(owner), m_videoRect(std::move(videoRect)),
          m_panel(static_cast<QWidget*>(owner)), m_view(LoadChannelView()) {}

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
        // The next movie of a drive watched full screen stays there.
        if (m_screen)
            m_player.MoveVideo(AsScreenHandle(), {0, 0, m_screen->width(), m_screen->height()});
        if (!others.empty() && m_player.OpenChannels(others)) {
            m_missingText = channels[1].channel == CameraChannel::Interior ? QStringLiteral("no cabin camera")
                                                                           : QStringLiteral("no rear camera");
            ApplyChannelView(m_player, m_view);
        }
        ShowChannelPanel();
        return true;
    }
    void CycleChannelLayout() override {
        if (m_player.GetChannelCount() == 0)
            return;
        m_view.view = NextChannelView(m_view.view);
        SaveChannelView(m_view);
        ApplyChannelView(m_player, m_view);
        ShowChannelPanel();
    }
    void ClickVideo(int x, int y) override {
        if (!m_player.IsOnSmallPicture(x, y))
            return;
        m_view.swapped = !m_view.swapped;
        SaveChannelView(m_view);
        ApplyChannelView(m_player, m_view);
        ShowChannelPanel();
    }
    // The panel where the other channel has no picture for the moment, kept up to date on
    // every tick of the play loop (each reads the position).
    void ShowChannelPanel() {
        VideoPlace place;
        const bool missing = m_player.IsOpen() && m_player.GetMissingChannelPlace(&place);
        m_panel.Show(missing ? &place : nullptr, m_missingText);
    }
    const CChannelPanel& ChannelPanel() const { return m_panel; }
    // Told of every movie that fails to open.
    void OnCutShortMovie(std::function<void(const std::string&)> cutShort) {
        m_cutShort = std::move(cutShort);
    }
    void CloseMovie() override {
        m_player.CloseMovie();
        ShowChannelPanel();
    }
    void Play() override { m_player.Play(); }
    void Pause() override { m_player.Pause(); }
    void Stop() override { m_player.Stop(); }
    bool IsPlaying() override { return m_player.IsPlaying(); }
    bool IsOpen() override { return m_player.IsOpen(); }
    bool CheckMovieEnd() override { return m_player.CheckMovieEnd(); }
    std::int64_t GetPosition() override {
        const std::int64_t position = m_player.GetPosition();
        ShowChannelPanel();
        return position;
    }
    void SetPosition(std::int32_t milliseconds) override {
        m_player.SetPosition(milliseconds);
        ShowChannelPanel();
    }
    std::int64_t GetDuration() override { return m_player.GetDuration(); }
    void SetRate(double rate) override { m_player.SetRate(rate); }
    void SetVolume(std::int32_t level) override { m_player.SetVolume(level); }
    void Mute(bool on) override { m_player.Mute(on); }
    // A camera's channels go full screen together, in their layout, in a window of their
    // own over the screen; a movie of one lens as the engine takes it there.
    void EnterFullScreen() override {
        if (m_screen || m_player.GetChannelCount() == 0) {
            if (!m_screen)
                m_player.EnterFullScreen();
            return;
        }
        auto* owner = static_cast<QWidget*>(m_owner);
        m_screen = new CChannelScreen(
            owner, [this] { LeaveFullScreen(); }, [this](QPoint at) { ClickVideo(at.x(), at.y()); });
        m_panel.SetOwner(m_screen);
        m_player.MoveVideo(AsScreenHandle(), {0, 0, m_screen->width(), m_screen->height()});
        ShowChannelPanel();
    }
    void LeaveFullScreen() override {
        if (!m_screen) {
            m_player.LeaveFullScreen();
            return;
        }
        m_player.MoveVideo(m_owner, m_videoRect());
        m_panel.SetOwner(static_cast<QWidget*>(m_owner));
        delete m_screen.data();
        ShowChannelPanel();
    }
    bool IsFullScreen() override { return m_screen || m_player.IsFullScreen(); }
    void SetScrubbing(bool dragging) override { m_player.SetScrubbing(dragging); }
    bool StepFrames(int frames) override {
        return frames > 0 ? m_player.StepForward(frames) : m_player.StepBackward(-frames);
    }
    std::unique_ptr<std::uint8_t[]> CaptureFrame(std::int32_t* size) override {
        // The channel shown large is the one the user looks at.
        return m_player.CaptureLargeFrame(size);
    }
    std::vector<std::vector<std::uint8_t>> CaptureChannelFrames() override {
        std::vector<std::vector<std::uint8_t>> frames;
        for (int index = -1; index < m_player.GetChannelCount(); ++index) {
            std::int32_t size = 0;
            const std::unique_ptr<std::uint8_t[]> frame =
                index < 0 ? m_player.CaptureFrame(&size) : m_player.CaptureChannelFrame(index, &size);
            if (frame && size > 0)
                frames.emplace_back(frame.get(), frame.get() + size);
        }
        return frames;
    }

private:
    CMoviePlayer& m_player;
    WindowHandle m_owner;
    std::function<VideoRect()> m_videoRect;
    std::function<void(const std::string&)> m_cutShort;
    WindowHandle AsScreenHandle() {
        return static_cast<WindowHandle>(static_cast<QWidget*>(m_screen.data()));
    }

    CChannelPanel m_panel;
    QPointer<CChannelScreen> m_screen;
    ChannelViewChoice m_view;
    QString m_missingText = QStringLiteral("no rear camera");
};
