// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// GstSession: play, pause and stop, seeking, rate, frame steps, position and volume.
#include "media/gst/GstSession.h"
#include "media/gst/GstSupport.h"

#include <algorithm>
#include <cmath>

namespace {

// A seek whose settling was never heard of lets the next one run after this long.
constexpr auto kSeekSettleLimit = std::chrono::seconds(1);
constexpr auto kStepLimit = std::chrono::seconds(2);

constexpr std::int64_t kNsPerMs = 1000000;

} // namespace

MediaError GstSession::MoveTo(GstState state) {
    if (!m_built)
        return MediaError::Refused;
    m_stopped = false;
    return gst_element_set_state(m_pipeline.get(), state) == GST_STATE_CHANGE_FAILURE ? MediaError::Refused
                                                                                      : MediaError::None;
}

MediaError GstSession::Play() {
    if (m_built && m_stepped) {
        // Frame steps moved the picture on alone; the sound joins it where it stands.
        std::int64_t position = 0;
        if (GetPosition(&position) == MediaError::None)
            StartSeek({position * kNsPerMs, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE)});
    }
    return MoveTo(GST_STATE_PLAYING) == MediaError::None ? MediaError::None : MediaError::Play;
}

MediaError GstSession::Pause() {
    return MoveTo(GST_STATE_PAUSED) == MediaError::None ? MediaError::None : MediaError::Pause;
}

MediaError GstSession::Stop() {
    if (!m_built)
        return MediaError::None;
    // Stopped is paused at the start: the picture shows the first frame and Play plays from
    // there, and position and duration can still be read.
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return MediaError::Stop;
    m_stopped = true;
    m_waitingSeek.reset();
    StartSeek({0, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE)});
    m_lastPositionNs = 0;
    return MediaError::None;
}

MediaError GstSession::GetState(std::int32_t waitMs, PlayState* state) {
    CatchUpSeeks();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    GstState current = GST_STATE_NULL;
    GstState pending = GST_STATE_VOID_PENDING;
    GstStateChangeReturn ret = GST_STATE_CHANGE_FAILURE;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
        ret = gst_element_get_state(m_pipeline.get(), &current, &pending,
                                    waitMs < 0 ? GST_CLOCK_TIME_NONE
                                               : GstClockTime(std::max<std::int64_t>(0, left.count())));
        if (ret == GST_STATE_CHANGE_FAILURE)
            return MediaError::Refused;
        // A state that has settled means the running seek has too: one that waited runs now,
        // and is waited for in turn.
        if (ret == GST_STATE_CHANGE_ASYNC || !m_seekRunning)
            break;
        m_settledSeen = m_settled.load() - 1;
        const bool another = m_waitingSeek.has_value();
        CatchUpSeeks();
        if (!another)
            break;
    }
    // A change still under way counts by the state it is heading for.
    const GstState effective =
        ret == GST_STATE_CHANGE_ASYNC && pending != GST_STATE_VOID_PENDING ? pending : current;
    if (effective == GST_STATE_PLAYING)
        *state = PlayState::Playing;
    else if (effective == GST_STATE_PAUSED && !m_stopped)
        *state = PlayState::Paused;
    else
        *state = PlayState::Stopped;
    return MediaError::None;
}

// ---- seeking

MediaError GstSession::Seek(std::int64_t milliseconds, SeekMode mode) {
    if (!m_built)
        return MediaError::Refused;
    if (milliseconds < 0)
        return MediaError::InvalidArgument;
    CatchUpSeeks();
    std::int64_t ns = milliseconds * kNsPerMs;
    if (m_durationNs >= 0 && ns > m_durationNs)
        ns = m_durationNs;
    // Key-frame seeks snap to the key frame at or before the time, so a drag never shows a
    // picture from beyond the thumb. They are the seeks of a drag: in trick mode the demuxer
    // hands on key frames only and no sound, so no work goes into frames that the next seek
    // of the drag throws away (a drag shows five times as many pictures). The accurate seek
    // that ends the drag plays normally again.
    const GstSeekFlags flags =
        mode == SeekMode::Accurate
            ? GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE)
            : GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_BEFORE |
                           GST_SEEK_FLAG_TRICKMODE | GST_SEEK_FLAG_TRICKMODE_KEY_UNITS |
                           GST_SEEK_FLAG_TRICKMODE_NO_AUDIO);
    if (m_stopped)
        m_stopped = ns == 0; // a stopped movie sought elsewhere is paused there
    if (m_seekRunning) {
        // Flushing seeks one after the other would each throw away the work of the one
        // before: the newest waits for the running one, and replaces any that waited.
        m_waitingSeek = Seeking{ns, flags};
        m_lastPositionNs = ns;
        return MediaError::None;
    }
    return StartSeek({ns, flags});
}

MediaError GstSession::StartSeek(const Seeking& seek) {
    // A seek restarts the stream, so an end reported before it no longer holds; anything
    // else queued before it (an error above all) still does.
    m_events->DropStaleEnd();
    const int settledBefore = m_settled.load();
    if (!gst_element_seek(m_pipeline.get(), m_rate, GST_FORMAT_TIME, seek.flags, GST_SEEK_TYPE_SET,
                          seek.positionNs, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE))
        return MediaError::Refused;
    m_seekRunning = true;
    m_settledSeen = settledBefore;
    m_seekStarted = std::chrono::steady_clock::now();
    m_lastPositionNs = seek.positionNs;
    m_stepped = false;
    return MediaError::None;
}

void GstSession::CatchUpSeeks() {
    if (!m_seekRunning)
        return;
    const bool settled = m_settled.load() != m_settledSeen;
    if (!settled && std::chrono::steady_clock::now() - m_seekStarted < kSeekSettleLimit)
        return;
    m_seekRunning = false;
    if (m_waitingSeek) {
        const Seeking next = *m_waitingSeek;
        m_waitingSeek.reset();
        StartSeek(next);
    }
}

int GstSession::PendingSeeks() const {
    return m_waitingSeek ? 1 : 0;
}

MediaError GstSession::SetRate(double rate) {
    if (!(rate > 0.0) || !std::isfinite(rate))
        return MediaError::InvalidArgument;
    if (!m_built)
        return MediaError::Refused;
    if (rate == m_rate)
        return MediaError::None;
    std::int64_t position = 0;
    GetPosition(&position);
    const double previous = m_rate;
    m_rate = rate;
    m_waitingSeek.reset();
    const MediaError result =
        StartSeek({position * kNsPerMs, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE)});
    if (result != MediaError::None)
        m_rate = previous;
    return result;
}

MediaError GstSession::StepForward(std::int32_t frames) {
    if (!m_built || frames <= 0)
        return MediaError::InvalidArgument;
    const GstRef<GstElement> sink = m_video->Sink();
    if (!sink)
        return MediaError::Refused;
    // Steps go from a paused picture; a pause or seek still under way finishes first.
    GstState current = GST_STATE_NULL;
    gst_element_get_state(m_pipeline.get(), &current, nullptr, 2 * GST_SECOND);
    CatchUpSeeks();
    if (current != GST_STATE_PAUSED)
        return MediaError::Refused;
    int before = 0;
    {
        std::lock_guard lock(m_stepMutex);
        before = m_stepsDone;
    }
    // The video sink alone steps: it skips to the frame and shows it, the sound stays where
    // it was until the movie plays on.
    if (!gst_element_send_event(sink.get(),
                                gst_event_new_step(GST_FORMAT_BUFFERS, guint64(frames), 1.0, TRUE, FALSE)))
        return MediaError::Refused;
    std::unique_lock lock(m_stepMutex);
    if (!m_stepDone.wait_for(lock, kStepLimit, [&] { return m_stepsDone != before; }))
        return MediaError::TimedOut;
    m_stepped = true;
    m_stopped = false;
    return MediaError::None;
}

MediaError GstSession::GetPosition(std::int64_t* milliseconds) {
    if (!m_built)
        return MediaError::Refused;
    CatchUpSeeks();
    gint64 ns = -1;
    // While a seek settles, the position is where it goes; the query can fail for a moment
    // then too, and the last known position stands.
    if (!m_stopped && !m_seekRunning && gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &ns) &&
        ns >= 0)
        m_lastPositionNs = ns;
    *milliseconds = m_lastPositionNs / kNsPerMs;
    return MediaError::None;
}

MediaError GstSession::GetDuration(std::int64_t* milliseconds) {
    gint64 ns = -1;
    if (m_built && gst_element_query_duration(m_pipeline.get(), GST_FORMAT_TIME, &ns) && ns >= 0)
        m_durationNs = ns;
    if (m_durationNs < 0)
        return MediaError::GetDuration;
    *milliseconds = m_durationNs / kNsPerMs;
    return MediaError::None;
}

// ---- volume

MediaError GstSession::SetVolume(std::int32_t level) {
    if (level < 0 || level > 100)
        return MediaError::InvalidArgument;
    std::lock_guard lock(m_mutex);
    m_volumeLevel = level;
    if (m_volume)
        g_object_set(m_volume.get(), "volume", gstsupport::VolumeFactor(level), nullptr);
    return MediaError::None;
}

std::int32_t GstSession::GetVolume() const {
    std::lock_guard lock(m_mutex);
    return m_volumeLevel;
}

// ---- the video window

MediaError GstSession::SetVideoOwner(WindowHandle owner) {
    return m_video->SetOwner(owner);
}

MediaError GstSession::PlaceVideo(VideoPlace place) {
    return m_video->Place(place);
}

MediaError GstSession::ShowVideo(bool show) {
    return m_video->Show(show);
}

MediaError GstSession::SetFullScreen(bool on) {
    return m_video->SetFullScreen(on);
}

std::vector<std::uint8_t> GstSession::CaptureFrame() {
    return m_video->CaptureFrame();
}
