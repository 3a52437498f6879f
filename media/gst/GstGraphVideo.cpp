// GstGraph: the video window, the frame copy and the volume.
#include "media/PackedDib.h"
#include "media/gst/GstGraph.h"
#include "media/gst/GstGraphSupport.h"
#include "media/gst/VideoWidget.h"

#include <QCoreApplication>
#include <QWidget>
#include <gst/video/video.h>
#include <gst/video/videooverlay.h>

#include <cstring>

using namespace gstgraph;

// ---- video window

GstRef<GstElement> GstGraph::VideoSink() {
    std::lock_guard lock(m_mutex);
    return m_videoSink;
}

VideoWidget* GstGraph::MakeVideoWidget() {
    auto* widget = new VideoWidget();
    widget->SetExposeHandler([this] { Expose(); });
    widget->SetDestroyHandler([this] { OnVideoWindowGone(); });
    return widget;
}

// Runs while the video window is being destroyed with its owner, its native window still
// there. The sink moves to an unmapped window of the graph's own before that native window
// goes, so it is never handed (or left drawing into) a window that no longer exists, and a
// later Run plays safely without a picture. A full-screen window goes too: there is no owner
// any more to return to or to take its input.
void GstGraph::OnVideoWindowGone() {
    m_ownerGone = true;
    VideoWidget* fullScreen = m_fullScreen.data();
    m_fullScreen = nullptr;
    if (QCoreApplication::closingDown()) {
        // No window can be made any more: the movie stops instead.
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
        m_widget = nullptr;
        m_windowHandle = 0;
    } else {
        m_widget = MakeVideoWidget();
        SetWindowHandle(static_cast<guintptr>(m_widget->winId()));
    }
    if (fullScreen) {
        fullScreen->SetDestroyHandler(nullptr);
        fullScreen->SetExposeHandler(nullptr);
        delete fullScreen;
    }
}

void GstGraph::SetWindowHandle(guintptr handle) {
    m_windowHandle = handle;
    const GstRef<GstElement> sink = VideoSink();
    if (sink && GST_IS_VIDEO_OVERLAY(sink.get())) {
        gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink.get()), handle);
        gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink.get()));
    }
}

void GstGraph::Expose() {
    const GstRef<GstElement> sink = VideoSink();
    if (sink && GST_IS_VIDEO_OVERLAY(sink.get()) && GST_STATE(sink.get()) >= GST_STATE_PAUSED)
        gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink.get()));
}

HRESULT GstGraph::put_Owner(WindowHandle owner) {
    if (!m_widget)
        return S_OK; // no window system: there is no window to place
    auto* ownerWidget = static_cast<QWidget*>(owner);
    if (ownerWidget && (ownerWidget == m_widget.data() || ownerWidget == m_fullScreen.data()))
        return E_INVALIDARG;
    if (ownerWidget)
        m_ownerGone = false;
    if (!ownerWidget)
        m_widget->hide();
    const bool visible = m_widget->isVisible();
    m_widget->setParent(ownerWidget);
    if (visible && ownerWidget)
        m_widget->show();
    // Re-parenting keeps the native window; should the platform have made a new one, the
    // sink follows it.
    if (!m_fullScreen && static_cast<guintptr>(m_widget->winId()) != m_windowHandle.load())
        SetWindowHandle(static_cast<guintptr>(m_widget->winId()));
    return S_OK;
}

HRESULT GstGraph::put_WindowStyle(std::int32_t) {
    return S_OK;
}

HRESULT GstGraph::put_MessageDrain(WindowHandle drain) {
    if (m_widget)
        m_widget->SetDrain(static_cast<QWidget*>(drain));
    if (m_fullScreen)
        m_fullScreen->SetDrain(static_cast<QWidget*>(drain));
    return S_OK;
}

HRESULT GstGraph::SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width,
                                    std::int32_t height) {
    if (width < 0 || height < 0)
        return E_INVALIDARG;
    if (m_widget)
        m_widget->setGeometry(left, top, width, height);
    return S_OK;
}

HRESULT GstGraph::put_Visible(std::int32_t visible) {
    if (m_widget)
        m_widget->setVisible(visible != OAFALSE);
    return S_OK;
}

HRESULT GstGraph::put_FullScreenMode(std::int32_t fullScreen) {
    if (fullScreen != OAFALSE && m_ownerGone)
        return E_UNEXPECTED; // no owner to come back to
    if (!m_widget)
        return S_OK; // no window system: there is no window to show
    if (fullScreen != OAFALSE) {
        if (m_fullScreen)
            return S_OK;
        // A window of its own over the whole screen; the child window keeps its place for
        // the way back.
        m_fullScreen = new VideoWidget();
        m_fullScreen->setWindowFlag(Qt::FramelessWindowHint);
        m_fullScreen->SetDrain(m_widget->Drain());
        m_fullScreen->SetExposeHandler([this] { Expose(); });
        // Should the window go by other hands, the video returns to the child window first.
        m_fullScreen->SetDestroyHandler(
            [this] { SetWindowHandle(m_widget ? static_cast<guintptr>(m_widget->winId()) : 0); });
        m_fullScreen->showFullScreen();
        SetWindowHandle(static_cast<guintptr>(m_fullScreen->winId()));
        return S_OK;
    }
    if (!m_fullScreen)
        return S_OK;
    SetWindowHandle(static_cast<guintptr>(m_widget->winId()));
    VideoWidget* fullScreenWindow = m_fullScreen.data();
    fullScreenWindow->SetDestroyHandler(nullptr);
    fullScreenWindow->SetExposeHandler(nullptr);
    m_fullScreen = nullptr;
    delete fullScreenWindow;
    return S_OK;
}

// ---- basic video

HRESULT GstGraph::GetVideoSize(std::int32_t* width, std::int32_t* height) {
    if (!width || !height)
        return E_POINTER;
    GstRef<GstCaps> caps;
    {
        std::lock_guard lock(m_mutex);
        caps = m_lastFrameCaps;
    }
    GstVideoInfo info;
    if (!caps || !gst_video_info_from_caps(&info, caps.get()))
        return E_FAIL;
    *width = GST_VIDEO_INFO_WIDTH(&info);
    *height = GST_VIDEO_INFO_HEIGHT(&info);
    return S_OK;
}

HRESULT GstGraph::GetCurrentImage(std::int32_t* size, std::uint8_t* buffer) {
    if (!size)
        return E_POINTER;
    GstRef<GstBuffer> frame;
    GstRef<GstCaps> caps;
    {
        std::lock_guard lock(m_mutex);
        frame = m_lastFrame;
        caps = m_lastFrameCaps;
    }
    if (!frame || !caps)
        return E_FAIL;
    // The size query and the copy come in pairs: convert once per frame.
    if (frame.get() != m_capturedFrom.get()) {
        m_captured.clear();
        m_capturedFrom.reset();
        GstVideoInfo in;
        if (!gst_video_info_from_caps(&in, caps.get()))
            return E_FAIL;
        const int width = GST_VIDEO_INFO_WIDTH(&in);
        const int height = GST_VIDEO_INFO_HEIGHT(&in);
        const std::size_t dibSize = GetPackedDibSize(width, height, 32);
        if (dibSize == 0)
            return E_FAIL;
        GstVideoInfo out;
        gst_video_info_set_interlaced_format(&out, GST_VIDEO_FORMAT_BGRx, GST_VIDEO_INFO_INTERLACE_MODE(&in),
                                             width, height);
        // The converter changes the pixel format only; timing and shape stay the frame's own.
        GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
        GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
        GST_VIDEO_INFO_PAR_N(&out) = GST_VIDEO_INFO_PAR_N(&in);
        GST_VIDEO_INFO_PAR_D(&out) = GST_VIDEO_INFO_PAR_D(&in);
        GstRef<GstBuffer> converted(gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&out), nullptr),
                                    RefMode::Adopt);
        GstVideoFrame inFrame;
        GstVideoFrame outFrame;
        if (!converted || !gst_video_frame_map(&inFrame, &in, frame.get(), GST_MAP_READ))
            return E_FAIL;
        if (!gst_video_frame_map(&outFrame, &out, converted.get(), GST_MAP_WRITE)) {
            gst_video_frame_unmap(&inFrame);
            return E_FAIL;
        }
        GstVideoConverter* converter = gst_video_converter_new(&in, &out, nullptr);
        if (converter) {
            gst_video_converter_frame(converter, &inFrame, &outFrame);
            gst_video_converter_free(converter);
            m_captured.resize(dibSize);
            PackDib(width, height, 32,
                    static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&outFrame, 0)),
                    static_cast<std::size_t>(GST_VIDEO_FRAME_PLANE_STRIDE(&outFrame, 0)), m_captured.data(),
                    m_captured.size());
            m_capturedFrom = frame;
        }
        gst_video_frame_unmap(&outFrame);
        gst_video_frame_unmap(&inFrame);
        if (!converter)
            return E_FAIL;
    }
    const auto needed = static_cast<std::int32_t>(m_captured.size());
    if (!buffer) {
        *size = needed;
        return S_OK;
    }
    if (*size < needed)
        return E_OUTOFMEMORY;
    std::memcpy(buffer, m_captured.data(), m_captured.size());
    *size = needed;
    return S_OK;
}

// ---- basic audio

HRESULT GstGraph::put_Volume(std::int32_t volume) {
    if (volume < -10000 || volume > 0)
        return E_INVALIDARG;
    std::lock_guard lock(m_mutex);
    m_volumeRaw = volume;
    if (m_volume)
        g_object_set(m_volume.get(), "volume", VolumeFactor(volume), nullptr);
    return S_OK;
}

HRESULT GstGraph::get_Volume(std::int32_t* volume) {
    if (!volume)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    *volume = m_volumeRaw;
    return S_OK;
}
