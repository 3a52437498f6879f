// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MediaSession.h"
#include "media/gst/BusReader.h"
#include "media/gst/GlibHandles.h"
#include "media/gst/GstRef.h"
#include "media/gst/GstVideoOutput.h"
#include "media/gst/SoundOutput.h"

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QObject;

// One movie on GStreamer: filesrc ! decodebin, each decoded stream that the engine chooses
// linked to an output of our own making, the rest to a sink that discards them:
//
//   filesrc ! decodebin ─┬─ queue ! videoscale ! videoconvert ! ximagesink
//                        ├─ queue ! audioconvert ! audioresample ! volume ! autoaudiosink
//                        │  (with no sound device: the sound left undecoded ! silent sink)
//                        └─ silent sink (streams not played; SilentSink.h)
//
// Built by hand rather than with playbin3: the engine decides which streams play, the
// picture is scaled in YUV to the window before any colour conversion, there is no element
// on the path that the player does not need, and errors that decodebin keeps to itself
// while trying elements are still seen (PostedErrorWatch) so a broken movie fails at once.
//
// The bus is read by polling on the user-interface thread; its synchronous handler only
// gives the video sink its window and notes settled seeks and finished steps.
class GstSession final : public IMediaSession {
public:
    // Null when the pipeline cannot be made.
    static std::unique_ptr<GstSession> Create();
    // Stops listening, brings every streaming thread to a halt, then lets go.
    ~GstSession() override;
    GstSession(const GstSession&) = delete;
    GstSession& operator=(const GstSession&) = delete;

    MediaError Open(const std::string& uri, const StreamChooser& choose) override;
    std::vector<MediaStream> Streams() const override;

    MediaError Play() override;
    MediaError Pause() override;
    MediaError Stop() override;
    MediaError GetState(std::int32_t waitMs, PlayState* state) override;
    MediaError Seek(std::int64_t milliseconds, SeekMode mode) override;
    int PendingSeeks() const override;
    MediaError SetRate(double rate) override;
    MediaError StepForward(std::int32_t frames) override;
    MediaError GetPosition(std::int64_t* milliseconds) override;
    MediaError GetDuration(std::int64_t* milliseconds) override;

    MediaError SetVolume(std::int32_t level) override;
    std::int32_t GetVolume() const override;

    MediaError SetVideoOwner(WindowHandle owner) override;
    MediaError PlaceVideo(VideoPlace place) override;
    MediaError ShowVideo(bool show) override;
    MediaError SetFullScreen(bool on) override;
    std::vector<std::uint8_t> CaptureFrame() override;

    MediaEvent NextEvent() override;

    // Channels of one moment (GstSessionChannels.cpp): one clock, and this pipeline's base
    // time set by hand so that its pictures fall on the leader's.
    MediaError ShareClockOf(IMediaSession& leader) override;
    MediaError RaiseVideo() override;
    MediaError PlayInStepWith(IMediaSession& leader, std::int64_t offsetMs) override;

    // For measurements: the pipeline itself, and the video sink once the video plays.
    GstElement* Pipeline() const { return m_pipeline.get(); }
    GstRef<GstElement> VideoSink() const { return m_video->Sink(); }

private:
    struct Seeking {
        std::int64_t positionNs = 0;
        GstSeekFlags flags = GST_SEEK_FLAG_NONE;
    };
    struct PostedError {
        GstRef<GstElement> element;
        GstRef<GstMessage> message;
    };

    GstSession();

    // Building (GstSessionBuild.cpp).
    static void OnDecodedPad(GstElement*, GstPad* pad, gpointer self);
    static void OnUnknownType(GstElement*, GstPad* pad, GstCaps* caps, gpointer self);
    static gint OnAutoplugSelect(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer self);
    void AttachStream(GstPad* pad);
    bool AddChain(const std::vector<GstRef<GstElement>>& chain, GstPad* from);
    void Discard(GstPad* pad);
    // Waits for the first frame of every played stream; ends early on an error from any
    // element, on an end of stream before anything played, or when time runs out.
    MediaError AwaitPreroll();

    // The bus and errors (GstSessionBus.cpp).
    static GstBusSyncReply OnSyncMessage(GstBus*, GstMessage* message, gpointer self);
    void OnPostedError(GstElement* element, GstMessage* error);
    // Errors posted in the pipeline that no bin passed on: the first one that counts, or
    // none. One counts when its element is still in the pipeline and came up all the same;
    // an element that failed its state change is one that decodebin replaces.
    GstRef<GstMessage> TakePostedError();
    void ForgetPostedError(GstMessage* error);
    void ForgetPostedErrors();
    // What an error while opening says about the movie.
    MediaError Diagnose(GstMessage* error) const;

    // Transport (GstSessionTransport.cpp).
    MediaError MoveTo(GstState state);
    // A change of state was asked for: it has kCommitLimit to come about.
    void AskedForChange();
    // The pipeline's state as its messages left it, without waiting.
    GstStateChangeReturn ReadState(GstState* current) const;
    bool Committed(GstStateChangeReturn ret, GstState current) const;
    // Called on any thread for the pipeline's state-changed and async-done messages.
    void OnStateMessageAnyThread();
    // Runs CatchUp on the user-interface thread soon (any thread).
    void QueueCatchUp();
    // Whatever waited for a seek, a change of state or a step to finish goes now
    // (user-interface thread).
    void CatchUp();
    // Sends the frames asked for once the pause, the seek and the step before have come
    // about.
    void CatchUpSteps();
    int StepsDone();
    // A step sent to the sink whose end has not been heard of yet (for at most kStepLimit).
    bool StepInFlight();
    // Frames asked for and not yet sent, or a step in flight.
    bool StepUnderWay();
    // Shows the paused picture again, at the video window's new size.
    void RedrawPaused();
    MediaError StartSeek(const Seeking& seek);
    // Runs the waiting seek once the running one has settled (user-interface thread).
    void CatchUpSeeks();
    // Called on any thread when a seek has settled: when its first picture has reached the
    // video sink, or, without a video, when the pipeline has prerolled again.
    void OnSeekSettledAnyThread(bool picture);

    GstRef<GstElement> m_pipeline;
    GstRef<GstBus> m_bus;
    std::unique_ptr<BusReader> m_events;
    std::unique_ptr<GstVideoOutput> m_video;
    SoundOutput m_sound;
    std::unique_ptr<QObject> m_mainThread; // queued calls onto the user-interface thread
    std::vector<SignalConnection> m_signals;
    std::string m_location;

    mutable std::mutex m_mutex; // guards what the streaming threads touch, below
    StreamChooser m_choose;
    std::vector<MediaStream> m_streams;
    std::vector<MediaStream> m_taken;
    GstRef<GstElement> m_volume;
    GstRef<GstElement> m_silentSound; // the sink of sound nobody hears, when no device opened
    std::int32_t m_volumeLevel = 100;

    std::mutex m_postedMutex; // taken on any thread that posts an error
    std::vector<PostedError> m_posted;

    std::atomic<int> m_settled{0};         // seeks settled, counted
    std::atomic<bool> m_hasPicture{false}; // a video plays: its pictures tell settled seeks
    std::mutex m_stepMutex;
    int m_stepsDone = 0; // steps the video sink finished
    std::mutex m_stateMutex;
    std::condition_variable m_stateMessage;
    int m_stateMessages = 0; // the pipeline's state messages, counted
    std::atomic<bool> m_catchUpQueued{false};

    // User-interface thread only.
    bool m_built = false;
    bool m_stopped = true;
    GstState m_target = GST_STATE_PAUSED; // the state asked for last
    std::chrono::steady_clock::time_point m_changeAsked;
    bool m_changeSettled = true; // the pipeline reached m_target since it was asked for
    bool m_stalled = false;      // it did not within kCommitLimit
    bool m_stallToTell = false;  // NextEvent ends the movie for it, once
    int m_waitingStepFrames = 0; // asked for, not yet sent to the sink
    int m_stepsSent = 0;         // m_stepsDone once the step sent last is done
    std::chrono::steady_clock::time_point m_stepAsked;
    std::int64_t m_frameNs = 0; // one frame of the played video, for steps' positions
    VideoPlace m_placed;        // where the video was placed last
    bool m_stepped = false;     // the video stepped on alone since the last seek
    double m_rate = 1.0;
    std::int64_t m_durationNs = -1;
    std::int64_t m_lastPositionNs = 0;
    bool m_seekRunning = false;
    int m_settledSeen = 0;
    std::chrono::steady_clock::time_point m_seekStarted;
    std::optional<Seeking> m_waitingSeek;
};
