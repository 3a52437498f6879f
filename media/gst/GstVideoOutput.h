// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MediaSession.h"
#include "media/gst/GlibHandles.h"
#include "media/gst/GstRef.h"

#include <QPointer>
#include <gst/gst.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class DecodeAhead;
class VideoWidget;

// Where one movie's picture goes: a native child window of the owner (or a full-screen
// window of its own) that the X11 sink draws into, and the last decoded frame, kept for
// snapshots at the movie's own size. Without a window system the video plays against the
// clock into nothing.
class GstVideoOutput final {
public:
    // stopForEver is called when the owner goes while the application closes down: no
    // window can be made any more, so the movie must stop. firstPicture is called (on a
    // streaming thread) when the first picture after a seek reaches the sink.
    GstVideoOutput(std::function<void()> stopForEver, std::function<void()> firstPicture);
    ~GstVideoOutput();
    GstVideoOutput(const GstVideoOutput&) = delete;
    GstVideoOutput& operator=(const GstVideoOutput&) = delete;

    // The elements from the decoded stream (of that picture size and rate, in frames a second;
    // 0 when not known) to the sink, queue first; empty when one is missing. Frames are seen
    // at the queue's output for CaptureFrame.
    std::vector<GstRef<GstElement>> MakeChain(std::int32_t width, std::int32_t height, double rate = 0);
    GstRef<GstElement> Sink() const;
    // Answers the sink's request for a window (on a streaming thread); true when handled.
    bool AnswerWindowRequest(GstMessage* message);
    // Lets go of the probes and the sink before the pipeline goes; the pipeline must be at
    // NULL by then.
    void Release();

    MediaError SetOwner(WindowHandle owner);
    MediaError Place(VideoPlace place);
    MediaError Show(bool show);
    // Puts the video window above the other windows of its owner.
    void Raise();
    MediaError SetFullScreen(bool on);
    std::vector<std::uint8_t> CaptureFrame();
    // The size of the frames decoded last; false before the first.
    bool FrameSize(std::int32_t* width, std::int32_t* height) const;

private:
    static GstPadProbeReturn OnFrame(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static GstPadProbeReturn OnSinkInput(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    VideoWidget* MakeWidget();
    void OnWindowGone();
    void SetWindowHandle(guintptr handle);
    void Expose();
    void Refit();

    std::function<void()> m_stopForEver;
    std::function<void()> m_firstPicture;
    mutable std::mutex m_mutex; // guards what the streaming threads touch, below
    GstRef<GstElement> m_sink;
    GstRef<GstBuffer> m_lastFrame;
    GstRef<GstCaps> m_lastFrameCaps;
    PadProbe m_frameProbe;
    PadProbe m_sinkProbe;
    std::unique_ptr<DecodeAhead> m_decodeAhead; // the bursts, up to full HD
    std::atomic<bool> m_flushed{false};         // a seek's flush went by and no picture since
    std::atomic<guintptr> m_windowHandle{0};

    // Main thread only.
    QPointer<VideoWidget> m_widget;
    QPointer<VideoWidget> m_fullScreen;
    bool m_ownerGone = false; // the owner took the video window with it
};
