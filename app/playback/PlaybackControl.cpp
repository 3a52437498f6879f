// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playback/PlaybackControl.h"

#include "gps/GpsSource.h"

#include <cstdio>
#include <string_view>

MuteState& ProgramMuteState() {
    static MuteState state;
    return state;
}

std::string FormatPlayTime(int seconds) {
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    char text[48];
    if (h > 0)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", h, m, s);
    else
        std::snprintf(text, sizeof text, "%d:%02d", m, s);
    return text;
}

namespace {

std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

} // namespace

std::vector<ChannelFile> CPlaybackControl::CurrentChannels(const char* path) const {
    const int index = m.playList.GetCurrentIndex();
    const char* current = index >= 0 ? m.playList.GetItemPath(index) : nullptr;
    if (!current || std::string_view(current) != path)
        return {};
    std::vector<ChannelFile> channels = m.playList.GetItemChannels(index);
    if (!channels.empty())
        return channels;
    // A clip of a drive whose other lens recorded nothing for it (the rear clip is missing
    // from the card, the clips before and after have theirs): the other lens's place shows
    // that it has no picture, rather than the layout changing under the driver's eyes.
    for (const int neighbour : {index - 1, index + 1}) {
        const std::vector<ChannelFile> around =
            neighbour >= 0 ? m.playList.GetItemChannels(neighbour) : std::vector<ChannelFile>{};
        if (around.size() > 1 && FolderOf(around.front().path) == FolderOf(path))
            return {{path, CameraChannel::Front, 0}, {std::string(), around[1].channel, 0}};
    }
    return {};
}

bool CPlaybackControl::OpenAndPlay(const char* path) {
    if (!path || !*path) {
        m.timers.KillTimer(TIMER_PLAY);
        return false;
    }
    // A movie that cannot be opened leaves the slider, the track and the map as they were.
    if (!m.engine.OpenRecording(path, CurrentChannels(path)))
        return false;

    // The engine's milliseconds, taken as 32 bits like every position the window reads.
    const int seconds = static_cast<std::int32_t>(m.engine.GetDuration()) / 1000;
    m.widgets.SetSliderRange(PlaybackSlider::Progress, 0, seconds);
    m.widgets.SetSliderTicFreq(PlaybackSlider::Progress, seconds / 100);
    m.engine.SetVolume(m.widgets.GetSliderPos(PlaybackSlider::Volume));

    // Of a camera's channels often only one carries the track: it serves them all.
    if (LoadMovieGps(m.track, path).kind == GpsSourceKind::kNone) {
        for (const ChannelFile& channel : CurrentChannels(path)) {
            if (!channel.path.empty() && channel.path != path &&
                LoadMovieGps(m.track, channel.path).kind != GpsSourceKind::kNone)
                break;
        }
    }
    m.engine.Play();
    m.trackPosition.ShowTrackPosition(0);
    m.timers.SetTimer(TIMER_PLAY, TIMER_PLAY_MS);
    return true;
}

void CPlaybackControl::ShowPlayTime() {
    const int seconds = static_cast<std::int32_t>(m.engine.GetPosition()) / 1000;
    m.widgets.SetSliderPos(PlaybackSlider::Progress, seconds);
    m.widgets.SetSliderTipText(PlaybackSlider::Progress, FormatPlayTime(seconds));
}

void CPlaybackControl::OnTimer(int id) {
    if (id == TIMER_PLAY) {
        if (m.engine.CheckMovieEnd()) {
            // The movie that ended stays open at its end when nothing follows it.
            const char* next = m.playList.NextItem();
            if (next && OpenAndPlay(next))
                return;
            m.timers.KillTimer(TIMER_PLAY);
            // The last tick saw it up to half a second short of its end: the slider and its
            // tip reach the end now.
            if (m.engine.IsOpen()) {
                const int seconds = static_cast<std::int32_t>(m.engine.GetDuration()) / 1000;
                m.widgets.SetSliderPos(PlaybackSlider::Progress, seconds);
                m.widgets.SetSliderTipText(PlaybackSlider::Progress, FormatPlayTime(seconds));
            }
        } else if (m.engine.IsPlaying()) {
            ShowPlayTime();
            m.trackPosition.ShowTrackPosition(1);
        }
    } else if (id == TIMER_REWIND) {
        ShowPlayTime();
        std::int64_t position = static_cast<std::int32_t>(m.engine.GetPosition()) - 200;
        if (position < 0)
            position = 0;
        m.engine.SetPosition(static_cast<std::int32_t>(position));
        m.trackPosition.ShowTrackPosition(1);
        if (position == 0)
            m.timers.KillTimer(TIMER_REWIND);
    }
}

void CPlaybackControl::OnPlay() {
    m.timers.KillTimer(TIMER_REWIND);
    if (m.engine.IsPlaying()) {
        m.engine.Pause();
    } else if (m.engine.IsOpen()) {
        m.engine.SetRate(1.0);
        m.engine.Play();
    } else {
        OpenAndPlay(m.playList.SelectItem(m.widgets.GetFirstSelectedRow()));
    }
}

void CPlaybackControl::OnPause() {
    m.timers.KillTimer(TIMER_REWIND);
    if (m.engine.IsOpen()) {
        m.engine.Pause();
        m.playList.MarkItem(m.playList.GetCurrentIndex(), CPlayList::kHeld);
    }
}

void CPlaybackControl::StepBackward(double rate) {
    if (!m.engine.IsOpen())
        return;
    m.timers.KillTimer(TIMER_REWIND);
    m.engine.Pause();
    m.engine.SetRate(rate);
    m.playList.MarkItem(m.playList.GetCurrentIndex(), CPlayList::kHeld);
    m.timers.SetTimer(TIMER_REWIND, TIMER_REWIND_MS);
}

void CPlaybackControl::OnBackwardPlay() {
    StepBackward(1.0);
}

void CPlaybackControl::OnFastBackward() {
    StepBackward(2.0);
}

void CPlaybackControl::OnFastForward() {
    if (!m.engine.IsOpen())
        return;
    m.timers.KillTimer(TIMER_REWIND);
    m.engine.Pause();
    m.engine.SetRate(2.0);
    m.engine.Play();
}

void CPlaybackControl::OnNextItem() {
    m.timers.KillTimer(TIMER_REWIND);
    if (m.playList.GetCurrentIndex() >= m.playList.GetCount() - 1)
        EndOfPlayback();
    else
        OpenAndPlay(m.playList.NextItem());
}

void CPlaybackControl::OnPreviousItem() {
    m.timers.KillTimer(TIMER_REWIND);
    if (m.engine.IsOpen())
        m.engine.SetPosition(0);
}

void CPlaybackControl::OnStop() {
    // Past the last row: no item is current and the old row's marker is cleared. The timers
    // run on and stop themselves when they find no movie.
    m.playList.SelectItem(m.playList.GetCount());
    m.widgets.SetSliderPos(PlaybackSlider::Progress, 0);
    m.engine.Stop();
    m.engine.CloseMovie();
}

void CPlaybackControl::OnMenuStop() {
    if (!m.engine.IsPlaying())
        return;
    // The movie stays open at its start, so Play resumes it.
    m.engine.Stop();
    m.engine.SetRate(1.0);
    m.widgets.SetSliderPos(PlaybackSlider::Progress, 0);
    m.browser.Navigate("about:blank");
    m.trackPosition.ClearReadouts();
}

void CPlaybackControl::OnEscape() {
    if (m.engine.IsFullScreen())
        m.engine.LeaveFullScreen();
    else if (m.engine.IsOpen())
        EndOfPlayback();
}

void CPlaybackControl::OnCurrentItemRemoved() {
    m.timers.KillTimer(TIMER_PLAY);
    m.engine.CloseMovie();
}

void CPlaybackControl::EndOfPlayback() {
    m.timers.KillTimer(TIMER_PLAY);
    m.timers.KillTimer(TIMER_REWIND);
    m.engine.Stop();
    m.engine.CloseMovie();
    m.playList.MarkItem(m.playList.GetCurrentIndex(), CPlayList::kIdle);
}

void CPlaybackControl::OnMute() {
    MuteState& mute = ProgramMuteState();
    mute.m_bMuted = !mute.m_bMuted;
    m.engine.Mute(mute.m_bMuted);
    // Moving the thumb here sends no scroll notification: only Mute sets the engine's volume.
    if (mute.m_bMuted) {
        mute.m_nSavedVolume = m.widgets.GetSliderPos(PlaybackSlider::Volume);
        m.widgets.SetSliderPos(PlaybackSlider::Volume, 0);
    } else {
        m.widgets.SetSliderPos(PlaybackSlider::Volume, mute.m_nSavedVolume);
    }
}

void CPlaybackControl::OnHScroll(PlaybackSlider slider) {
    if (slider == PlaybackSlider::Volume) {
        m.engine.SetVolume(m.widgets.GetSliderPos(PlaybackSlider::Volume));
    } else if (slider == PlaybackSlider::Progress) {
        // Seeks all the while the thumb is dragged.
        if (m.engine.IsOpen())
            m.engine.SetPosition(m.widgets.GetSliderPos(PlaybackSlider::Progress) * 1000);
    }
}

void CPlaybackControl::OnLButtonDblClk(bool inVideo) {
    if (m.engine.IsFullScreen())
        m.engine.LeaveFullScreen();
    else if (inVideo)
        m.engine.EnterFullScreen();
}

void CPlaybackControl::OnClose() {
    m.engine.Stop();
    m.engine.CloseMovie();
    m.track.Clear();
    if (!m.mapPagePath.empty())
        std::remove(m.mapPagePath.c_str());
}

void CPlaybackControl::OnStepFrame(int frames) {
    if (!m.engine.IsOpen() || !m.engine.StepFrames(frames))
        return;
    ShowPlayTime();
    m.trackPosition.ShowTrackPosition(1);
}

void CPlaybackControl::OnScrubbing(bool dragging) {
    if (m.engine.IsOpen())
        m.engine.SetScrubbing(dragging);
}
