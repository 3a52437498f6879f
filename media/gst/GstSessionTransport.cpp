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
// A frame step whose end was never heard of lets the next one go after this long.
constexpr auto kStepLimit = std::chrono::seconds(2);
// A change of state (play, pause, a seek's new first frame) that has not come about in this
// time never will: the movie is stuck, and saying so beats showing a frozen picture.
constexpr auto kCommitLimit = std::chrono::seconds(3);

constexpr std::int64_t kNsPerMs = 1000000;

} // namespace

void GstSession::AskedForChange() {
    m_changeAsked = std::chrono::steady_clock::now();
    m_changeSettled = false;
    m_stalled = false;
}

MediaError GstSession::MoveTo(GstState state) {
    if (!m_built)
        return MediaError::Refused;
    m_stopped = false;
    m_target = state;
    AskedForChange();
    return gst_element_set_state(m_pipeline.get(), state) == GST_STATE_CHANGE_FAILURE ? MediaError::Refused
                                                                                      : MediaError::None;
}

MediaError GstSession::Play() {
    m_waitingStepFrames = 0;
    std::int64_t position = -1;
    if (m_built && m_stepped && GetPosition(&position) != MediaError::None)
        position = -1;
    if (MoveTo(GST_STATE_PLAYING) != MediaError::None)
        return MediaError::Play;
    // Frame steps moved the picture on alone; the sound joins it where it stands. The seek
    // goes once the movie is on its way to playing, as any seek while playing does, rather
    // than racing the change of state it would otherwise interrupt.
    if (position >= 0)
        StartSeek({position * kNsPerMs, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE)});
    return MediaError::None;
}

MediaError GstSession::Pause() {
    return MoveTo(GST_STATE_PAUSED) == MediaError::None ? MediaError::None : MediaError::Pause;
}

MediaError GstSession::Stop() {
    if (!m_built)
        return MediaError::None;
    // Stopped is paused at the start: the picture shows the first frame and Play plays from
    // there, and position and duration can still be read.
    m_target = GST_STATE_PAUSED;
    AskedForChange();
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return MediaError::Stop;
    m_stopped = true;
    m_waitingSeek.reset();
    m_waitingStepFrames = 0;
    StartSeek({0, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE)});
    m_lastPositionNs = 0;
    return MediaError::None;
}

// ---- the state, as the pipeline's messages leave it

GstStateChangeReturn GstSession::ReadState(GstState* current) const {
    // No wait: the pipeline's own record of its state, which its state-changed and
    // async-done messages keep up to date.
    GstState pending = GST_STATE_VOID_PENDING;
    return gst_element_get_state(m_pipeline.get(), current, &pending, 0);
}

void GstSession::OnStateMessageAnyThread() {
    {
        std::lock_guard lock(m_stateMutex);
        ++m_stateMessages;
    }
    m_stateMessage.notify_all();
    QueueCatchUp();
}

bool GstSession::Committed(GstStateChangeReturn ret, GstState current) const {
    return ret != GST_STATE_CHANGE_ASYNC && ret != GST_STATE_CHANGE_FAILURE && current == m_target;
}

MediaError GstSession::GetState(std::int32_t waitMs, PlayState* state) {
    CatchUp();
    GstState current = GST_STATE_NULL;
    GstStateChangeReturn ret = ReadState(&current);
    if (waitMs != 0) {
        // Only tests and the command line wait; the window never does.
        const auto limit =
            waitMs < 0 ? std::chrono::milliseconds(kCommitLimit) : std::chrono::milliseconds(waitMs);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int seen = 0;
            {
                std::lock_guard lock(m_stateMutex);
                seen = m_stateMessages;
            }
            ret = ReadState(&current);
            if (ret == GST_STATE_CHANGE_FAILURE)
                break;
            if (Committed(ret, current)) {
                // A settled state means the running seek has settled too: one that waited
                // runs now, and is waited for in turn.
                if (!m_seekRunning)
                    break;
                m_settledSeen = m_settled.load() - 1;
                const bool another = m_waitingSeek.has_value();
                CatchUpSeeks();
                if (!another)
                    break;
                continue;
            }
            std::unique_lock lock(m_stateMutex);
            if (!m_stateMessage.wait_until(lock, deadline, [&] { return m_stateMessages != seen; }))
                break;
        }
        CatchUp();
        ret = ReadState(&current);
    }
    if (ret == GST_STATE_CHANGE_FAILURE)
        return MediaError::Refused;
    const bool committed = Committed(ret, current);
    MediaError result = MediaError::None; // the stall, the first time it is seen
    if (committed) {
        m_changeSettled = true;
    } else if (m_changeSettled) {
        // The pipeline left its state without being asked (a sink lost its picture): timed
        // from now.
        AskedForChange();
    } else if (!m_stalled && std::chrono::steady_clock::now() - m_changeAsked >= kCommitLimit) {
        m_stalled = true;
        m_stallToTell = true;
        GST_WARNING("%s: the change to %s has not come about", m_location.c_str(),
                    gst_element_state_get_name(m_target));
        gstsupport::DumpOnError(m_pipeline.get(), "rovana-stalled");
        result = m_target == GST_STATE_PLAYING ? MediaError::Play : MediaError::Pause;
    }
    // A change still under way counts by the state it is heading for; a movie stuck on its
    // way never reads as playing.
    const GstState heading = committed ? current : m_target;
    if (m_stalled && !committed)
        *state = m_stopped ? PlayState::Stopped : PlayState::Paused;
    else if (heading == GST_STATE_PLAYING)
        *state = PlayState::Playing;
    else if (heading == GST_STATE_PAUSED && !m_stopped)
        *state = PlayState::Paused;
    else
        *state = PlayState::Stopped;
    return result;
}

void GstSession::QueueCatchUp() {
    if (m_catchUpQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        m_mainThread.get(),
        [this] {
            m_catchUpQueued = false;
            CatchUp();
        },
        Qt::QueuedConnection);
}

void GstSession::CatchUp() {
    CatchUpSeeks();
    CatchUpSteps();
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
    m_waitingStepFrames = 0; // the newer wish wins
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
    AskedForChange();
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
    if (!m_video->Sink())
        return MediaError::Refused;
    // Steps go from a paused picture; the engine pauses first.
    if (m_target != GST_STATE_PAUSED)
        return MediaError::Refused;
    // The position runs ahead to where the steps go; the sink tells the exact place once
    // they are done.
    if (!StepUnderWay()) {
        std::int64_t ms = 0;
        GetPosition(&ms);
    }
    m_lastPositionNs += frames * m_frameNs;
    m_waitingStepFrames += frames;
    m_stopped = false;
    CatchUp(); // goes at once unless a pause, a seek or a step is still under way
    return MediaError::None;
}

int GstSession::StepsDone() {
    std::lock_guard lock(m_stepMutex);
    return m_stepsDone;
}

bool GstSession::StepInFlight() {
    return m_stepsSent != StepsDone() && std::chrono::steady_clock::now() - m_stepAsked < kStepLimit;
}

bool GstSession::StepUnderWay() {
    return m_waitingStepFrames > 0 || StepInFlight();
}

void GstSession::CatchUpSteps() {
    if (m_waitingStepFrames == 0)
        return;
    if (StepInFlight())
        return; // the step on its way first
    GstState current = GST_STATE_NULL;
    if (m_seekRunning || ReadState(&current) != GST_STATE_CHANGE_SUCCESS || current != GST_STATE_PAUSED)
        return; // once the pause or the seek has come about (a state message calls again)
    const GstRef<GstElement> sink = m_video->Sink();
    const int done = StepsDone(); // before the step goes: its end may come at once
    const int frames = m_waitingStepFrames;
    m_waitingStepFrames = 0;
    // The video sink alone steps: it skips to the frame and shows it, the sound stays where
    // it was until the movie plays on.
    if (!sink || !gst_element_send_event(
                     sink.get(), gst_event_new_step(GST_FORMAT_BUFFERS, guint64(frames), 1.0, TRUE, FALSE))) {
        GST_WARNING("a step of %d frames was refused", frames);
        return;
    }
    m_stepsSent = done + 1;
    m_stepAsked = std::chrono::steady_clock::now();
    m_stepped = true;
}

MediaError GstSession::GetPosition(std::int64_t* milliseconds) {
    if (!m_built)
        return MediaError::Refused;
    CatchUp();
    gint64 ns = -1;
    // While a seek settles, the position is where it goes; the query can fail for a moment
    // then too, and the last known position stands.
    if (!m_stopped && !m_seekRunning && !StepUnderWay() &&
        gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &ns) && ns >= 0)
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
    const MediaError placed = m_video->Place(place);
    if (placed == MediaError::None && (place.width != m_placed.width || place.height != m_placed.height))
        RedrawPaused();
    m_placed = place;
    return placed;
}

MediaError GstSession::ShowVideo(bool show) {
    return m_video->Show(show);
}

MediaError GstSession::SetFullScreen(bool on) {
    const MediaError done = m_video->SetFullScreen(on);
    if (done == MediaError::None)
        RedrawPaused();
    return done;
}

void GstSession::RedrawPaused() {
    // A paused picture is drawn again at the window's new size: the scaler takes the new
    // size with the next picture, and a paused movie brings none by itself. One on its way
    // from a seek may have been sized already: the redraw then waits for it to settle.
    if (!m_built || m_target != GST_STATE_PAUSED || StepUnderWay())
        return;
    std::int64_t milliseconds = 0;
    GetPosition(&milliseconds);
    const Seeking redraw{m_lastPositionNs, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE)};
    if (!m_seekRunning)
        StartSeek(redraw);
    else if (!m_waitingSeek)
        m_waitingSeek = redraw;
}

std::vector<std::uint8_t> GstSession::CaptureFrame() {
    return m_video->CaptureFrame();
}
