// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/GstVideoOutput.h"

#include "media/PackedDib.h"
#include "media/PictureSize.h"
#include "media/gst/DecodeAhead.h"
#include "media/gst/GstSinks.h"
#include "media/gst/GstSupport.h"
#include "media/gst/VideoWidget.h"
#include "media/gst/WindowScaler.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>
#include <gst/video/video.h>
#include <gst/video/videooverlay.h>

#include <algorithm>
#include <thread>

using gstsupport::Make;

namespace {

// The elements between the queue and a sink that draws into the window. ximagesink cannot
// scale, so the picture is scaled to the window and converted to its RGB in one pass, in
// front of a converter that only works for the rare picture format the scaler does not take.
// A sink that scales itself (xvimagesink) gets the general pair, which then passes pictures
// through untouched. Each element drops frames that would come too late (QoS) instead of
// working on them.
std::vector<GstRef<GstElement>> ToWindowChain(const GstRef<GstElement>& queue, const GstRef<GstElement>& sink,
                                              std::int32_t width, std::int32_t height) {
    GstRef<GstElement> convert = Make("videoconvert");
    if (!convert)
        return {};
    g_object_set(convert.get(), "qos", TRUE, nullptr);
    if (ChooseVideoSinkFactory() == "ximagesink" && RegisterWindowScaler()) {
        GstRef<GstElement> scaler = Make(kWindowScalerFactory);
        if (scaler)
            return {queue, convert, scaler, sink};
    }
    GstRef<GstElement> scale = Make("videoscale");
    if (!scale)
        return {};
    // Pictures up to full HD are scaled on one thread; larger ones (4K) are split between
    // the cores, or scaling alone would hold up the picture.
    const bool large = !AtMostFullHd(width, height);
    const guint threads = large ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
    g_object_set(scale.get(), "qos", TRUE, "n-threads", threads, nullptr);
    return {queue, scale, convert, sink};
}

} // namespace

GstVideoOutput::GstVideoOutput(std::function<void()> stopForEver, std::function<void()> firstPicture)
    : m_stopForEver(std::move(stopForEver)), m_firstPicture(std::move(firstPicture)) {
    if (HasVideoWindowSystem()) {
        // The sink draws into this window from its first frame on; until an owner takes it,
        // it is an unmapped window of its own, so no stray window ever appears.
        m_widget = MakeWidget();
        m_windowHandle = static_cast<guintptr>(m_widget->winId());
    }
}

GstVideoOutput::~GstVideoOutput() {
    for (VideoWidget* widget : {m_fullScreen.data(), m_widget.data()}) {
        if (widget) {
            widget->SetDestroyHandler(nullptr);
            widget->SetExposeHandler(nullptr);
            widget->SetResizeHandler(nullptr);
            delete widget;
        }
    }
    Release();
}

void GstVideoOutput::Release() {
    std::lock_guard lock(m_mutex);
    m_frameProbe.reset();
    m_sinkProbe.reset();
    m_decodeAhead.reset();
    m_sink.reset();
    m_lastFrame.reset();
    m_lastFrameCaps.reset();
}

std::vector<GstRef<GstElement>> GstVideoOutput::MakeChain(std::int32_t width, std::int32_t height,
                                                          double rate) {
    GstRef<GstElement> queue = Make("queue");
    if (!queue)
        return {};
    // The decoder works ahead by time and bytes (DecodeAhead.h): in bursts where that makes
    // room for a few pictures, as up to full HD; a few 4K pictures only ride out a slow one.
    // A size not known yet may be 4K.
    const guint ahead = DecodeAhead::PicturesAhead(width, height, rate);
    std::unique_ptr<DecodeAhead> decodeAhead;
    if (ahead >= DecodeAhead::kLeastForBursts)
        decodeAhead = std::make_unique<DecodeAhead>(queue.get(), ahead);
    else
        DecodeAhead::LimitQueue(queue.get(), ahead);
    std::vector<GstRef<GstElement>> chain;
    GstRef<GstElement> sink;
    if (m_windowHandle.load() != 0 && !ChooseVideoSinkFactory().empty()) {
        sink = Make(ChooseVideoSinkFactory().c_str());
        if (sink) {
            // Frames are kept for snapshots as they leave the queue: the sink need not keep
            // its own last one.
            g_object_set(sink.get(), "handle-events", FALSE, "enable-last-sample", FALSE, "qos", TRUE,
                         nullptr);
            chain = ToWindowChain(queue, sink, width, height);
        }
    }
    if (chain.empty()) {
        // No window to draw into: the movie plays against the clock all the same.
        sink = Make("fakesink");
        if (!sink)
            return {};
        g_object_set(sink.get(), "sync", TRUE, "enable-last-sample", FALSE, nullptr);
        chain = {queue, sink};
    }
    GstRef<GstPad> frames(gst_element_get_static_pad(queue.get(), "src"), RefMode::Adopt);
    GstRef<GstPad> input(gst_element_get_static_pad(sink.get(), "sink"), RefMode::Adopt);
    std::lock_guard lock(m_mutex);
    m_frameProbe = PadProbe(frames.get(), GST_PAD_PROBE_TYPE_BUFFER, &GstVideoOutput::OnFrame, this);
    m_sinkProbe =
        PadProbe(input.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                 &GstVideoOutput::OnSinkInput, this);
    m_decodeAhead = std::move(decodeAhead);
    m_sink = sink;
    return chain;
}

GstRef<GstElement> GstVideoOutput::Sink() const {
    std::lock_guard lock(m_mutex);
    return m_sink;
}

GstPadProbeReturn GstVideoOutput::OnFrame(GstPad* pad, GstPadProbeInfo* info, gpointer self) {
    auto* output = static_cast<GstVideoOutput*>(self);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstRef<GstCaps> caps(gst_pad_get_current_caps(pad), RefMode::Adopt);
    std::lock_guard lock(output->m_mutex);
    output->m_lastFrame = GstRef<GstBuffer>(buffer, RefMode::AddRef);
    output->m_lastFrameCaps = std::move(caps);
    return GST_PAD_PROBE_OK;
}

// A seek has done what the user waits for once its first picture reaches the sink; the sound
// may still be on its way.
GstPadProbeReturn GstVideoOutput::OnSinkInput(GstPad*, GstPadProbeInfo* info, gpointer self) {
    auto* output = static_cast<GstVideoOutput*>(self);
    if (info->type & GST_PAD_PROBE_TYPE_EVENT_FLUSH) {
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_STOP)
            output->m_flushed = true;
    } else if (output->m_flushed.exchange(false) && output->m_firstPicture) {
        output->m_firstPicture();
    }
    return GST_PAD_PROBE_OK;
}

bool GstVideoOutput::AnswerWindowRequest(GstMessage* message) {
    if (!gst_is_video_overlay_prepare_window_handle_message(message))
        return false;
    GstVideoOverlay* overlay = GST_VIDEO_OVERLAY(GST_MESSAGE_SRC(message));
    gst_video_overlay_set_window_handle(overlay, m_windowHandle.load());
    gst_video_overlay_handle_events(overlay, FALSE);
    return true;
}

// ---- the window

VideoWidget* GstVideoOutput::MakeWidget() {
    auto* widget = new VideoWidget();
    widget->SetExposeHandler([this] { Expose(); });
    widget->SetResizeHandler([this] { Refit(); });
    widget->SetDestroyHandler([this] { OnWindowGone(); });
    return widget;
}

// Runs while the video window is being destroyed with its owner, its native window still
// there. The sink moves to an unmapped window of our own before that native window goes, so
// it is never handed (or left drawing into) a window that no longer exists, and a later Play
// plays safely without a picture. A full-screen window goes too: there is no owner any more
// to return to or to take its input.
void GstVideoOutput::OnWindowGone() {
    m_ownerGone = true;
    VideoWidget* fullScreen = m_fullScreen.data();
    m_fullScreen = nullptr;
    if (QCoreApplication::closingDown()) {
        m_stopForEver();
        m_widget = nullptr;
        m_windowHandle = 0;
    } else {
        m_widget = MakeWidget();
        SetWindowHandle(static_cast<guintptr>(m_widget->winId()));
    }
    if (fullScreen) {
        fullScreen->SetDestroyHandler(nullptr);
        fullScreen->SetExposeHandler(nullptr);
        fullScreen->SetResizeHandler(nullptr);
        delete fullScreen;
    }
}

void GstVideoOutput::SetWindowHandle(guintptr handle) {
    m_windowHandle = handle;
    const GstRef<GstElement> sink = Sink();
    if (sink && GST_IS_VIDEO_OVERLAY(sink.get())) {
        // The sink reads the window's size as it takes it: the server has it right first.
        VideoWidget::SyncWithDisplay();
        gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink.get()), handle);
        Refit();
    }
}

void GstVideoOutput::Expose() {
    const GstRef<GstElement> sink = Sink();
    if (sink && GST_IS_VIDEO_OVERLAY(sink.get()) && GST_STATE(sink.get()) >= GST_STATE_PAUSED)
        gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink.get()));
}

// The window the sink draws into has a new size (placed, full screen, back). ximagesink
// offers upstream exactly its window's size, which it reads from the X server only when it
// is handed a window or exposed, and the window scaler asks for it only when told to
// negotiate again: so the server first carries out Qt's resize, the expose has the sink read
// the size (and draw the last picture again), and the reconfigure event has the scaler give
// its next picture that size. Paused, that is the next picture a seek or a step brings. A
// sink that scales by itself (xvimagesink) draws the last picture at the new size at once;
// videoscale before it keeps passing the movie's size through. Nothing here waits for a
// streaming thread: the expose takes the sink's own locks only as long as it draws.
void GstVideoOutput::Refit() {
    VideoWidget::SyncWithDisplay();
    const GstRef<GstElement> sink = Sink();
    if (!sink || !GST_IS_VIDEO_OVERLAY(sink.get()) || GST_STATE(sink.get()) < GST_STATE_PAUSED)
        return; // before its first picture the sink reads its window's size anyway
    gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink.get()));
    GstRef<GstPad> input(gst_element_get_static_pad(sink.get(), "sink"), RefMode::Adopt);
    gst_pad_push_event(input.get(), gst_event_new_reconfigure());
}

MediaError GstVideoOutput::SetOwner(WindowHandle owner) {
    if (!m_widget)
        return MediaError::None; // no window system: there is no window to place
    auto* ownerWidget = static_cast<QWidget*>(owner);
    if (ownerWidget && (ownerWidget == m_widget.data() || ownerWidget == m_fullScreen.data()))
        return MediaError::InvalidArgument;
    if (ownerWidget)
        m_ownerGone = false;
    else
        m_widget->hide();
    const bool visible = m_widget->isVisible();
    m_widget->setParent(ownerWidget);
    if (visible && ownerWidget)
        m_widget->show();
    // The owner's clicks and keys on the video reach the owner.
    m_widget->SetDrain(ownerWidget);
    if (m_fullScreen)
        m_fullScreen->SetDrain(ownerWidget);
    // Re-parenting keeps the native window; should the platform have made a new one, the
    // sink follows it.
    if (!m_fullScreen && static_cast<guintptr>(m_widget->winId()) != m_windowHandle.load())
        SetWindowHandle(static_cast<guintptr>(m_widget->winId()));
    return MediaError::None;
}

MediaError GstVideoOutput::Place(VideoPlace place) {
    if (place.width < 0 || place.height < 0)
        return MediaError::InvalidArgument;
    if (m_widget)
        m_widget->setGeometry(place.left, place.top, place.width, place.height);
    return MediaError::None;
}

MediaError GstVideoOutput::Show(bool show) {
    if (m_widget)
        m_widget->setVisible(show);
    return MediaError::None;
}

void GstVideoOutput::Raise() {
    if (m_widget)
        m_widget->raise();
}

MediaError GstVideoOutput::SetFullScreen(bool on) {
    if (on && m_ownerGone)
        return MediaError::Refused; // no owner to come back to
    if (!m_widget)
        return MediaError::None; // no window system: there is no window to show
    if (on) {
        if (m_fullScreen)
            return MediaError::None;
        // A window of its own over the whole screen; the child window keeps its place for
        // the way back.
        m_fullScreen = new VideoWidget();
        m_fullScreen->setWindowFlag(Qt::FramelessWindowHint);
        m_fullScreen->SetDrain(m_widget->Drain());
        m_fullScreen->SetExposeHandler([this] { Expose(); });
        m_fullScreen->SetResizeHandler([this] { Refit(); });
        // Should the window go by other hands, the video returns to the child window first.
        m_fullScreen->SetDestroyHandler(
            [this] { SetWindowHandle(m_widget ? static_cast<guintptr>(m_widget->winId()) : 0); });
        // Over the screen the owner is on, at that screen's size from the start: without a
        // window manager nobody else gives it that size, and with one, the sink draws at the
        // right size before the manager has answered.
        QWidget* onScreen = m_widget->Drain() ? m_widget->Drain() : m_widget.data();
        if (QScreen* screen = onScreen->screen())
            m_fullScreen->setGeometry(screen->geometry());
        m_fullScreen->showFullScreen();
        SetWindowHandle(static_cast<guintptr>(m_fullScreen->winId()));
        return MediaError::None;
    }
    if (!m_fullScreen)
        return MediaError::None;
    SetWindowHandle(static_cast<guintptr>(m_widget->winId()));
    VideoWidget* fullScreenWindow = m_fullScreen.data();
    fullScreenWindow->SetDestroyHandler(nullptr);
    fullScreenWindow->SetExposeHandler(nullptr);
    fullScreenWindow->SetResizeHandler(nullptr);
    m_fullScreen = nullptr;
    delete fullScreenWindow;
    return MediaError::None;
}

// ---- frames

bool GstVideoOutput::FrameSize(std::int32_t* width, std::int32_t* height) const {
    GstRef<GstCaps> caps;
    {
        std::lock_guard lock(m_mutex);
        caps = m_lastFrameCaps;
    }
    GstVideoInfo info;
    if (!caps || !gst_video_info_from_caps(&info, caps.get()))
        return false;
    *width = GST_VIDEO_INFO_WIDTH(&info);
    *height = GST_VIDEO_INFO_HEIGHT(&info);
    return true;
}

std::vector<std::uint8_t> GstVideoOutput::CaptureFrame() {
    GstRef<GstBuffer> frame;
    GstRef<GstCaps> caps;
    {
        std::lock_guard lock(m_mutex);
        frame = m_lastFrame;
        caps = m_lastFrameCaps;
    }
    GstVideoInfo in;
    if (!frame || !caps || !gst_video_info_from_caps(&in, caps.get()))
        return {};
    const int width = GST_VIDEO_INFO_WIDTH(&in);
    const int height = GST_VIDEO_INFO_HEIGHT(&in);
    const std::size_t dibSize = GetPackedDibSize(width, height, 32);
    if (dibSize == 0)
        return {};
    // Only the snapshot pays for the conversion to BGRx, once, at the movie's own size.
    GstVideoInfo out;
    gst_video_info_set_interlaced_format(&out, GST_VIDEO_FORMAT_BGRx, GST_VIDEO_INFO_INTERLACE_MODE(&in),
                                         width, height);
    GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
    GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
    GST_VIDEO_INFO_PAR_N(&out) = GST_VIDEO_INFO_PAR_N(&in);
    GST_VIDEO_INFO_PAR_D(&out) = GST_VIDEO_INFO_PAR_D(&in);
    GstRef<GstBuffer> converted(gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&out), nullptr),
                                RefMode::Adopt);
    GstVideoFrame inFrame;
    GstVideoFrame outFrame;
    if (!converted || !gst_video_frame_map(&inFrame, &in, frame.get(), GST_MAP_READ))
        return {};
    if (!gst_video_frame_map(&outFrame, &out, converted.get(), GST_MAP_WRITE)) {
        gst_video_frame_unmap(&inFrame);
        return {};
    }
    std::vector<std::uint8_t> dib;
    if (GstVideoConverter* converter = gst_video_converter_new(&in, &out, nullptr)) {
        gst_video_converter_frame(converter, &inFrame, &outFrame);
        gst_video_converter_free(converter);
        dib.resize(dibSize);
        PackDib(width, height, 32, static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&outFrame, 0)),
                static_cast<std::size_t>(GST_VIDEO_FRAME_PLANE_STRIDE(&outFrame, 0)), dib.data(), dib.size());
    }
    gst_video_frame_unmap(&outFrame);
    gst_video_frame_unmap(&inFrame);
    return dib;
}
