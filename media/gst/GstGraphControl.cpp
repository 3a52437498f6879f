// GstGraph: events from the bus, run/pause/stop, position and rate.
#include "media/gst/GstGraph.h"
#include "media/gst/GstGraphSupport.h"

#include <cmath>

using namespace gstgraph;

namespace {

constexpr HRESULT E_ABORT_EMPTY_QUEUE = static_cast<HRESULT>(0x80004004u);

} // namespace

HRESULT GstGraph::GetEvent(std::int32_t* code, std::int32_t timeoutMs) {
    if (!code)
        return E_POINTER;
    const GstClockTime wait = timeoutMs < 0 ? GST_CLOCK_TIME_NONE : timeoutMs * GST_MSECOND;
    for (;;) {
        GstRef<GstMessage> message = m_events->Pop(wait);
        if (!message) {
            // An error that a bin kept to itself stops the movie all the same.
            if (Failed(CheckPostedErrors())) {
                *code = EC_ERRORABORT;
                return S_OK;
            }
            return E_ABORT_EMPTY_QUEUE;
        }
        switch (GST_MESSAGE_TYPE(message.get())) {
        case GST_MESSAGE_EOS:
            *code = EC_COMPLETE;
            return S_OK;
        case GST_MESSAGE_ERROR:
            ForgetPostedError(message.get());
            LogError(message.get());
            DumpOnError(m_pipeline.get(), "rovana-error");
            *code = EC_ERRORABORT;
            return S_OK;
        case GST_MESSAGE_APPLICATION:
            continue; // a build's wake-up call; posted errors are looked at above
        default:
            *code = EC_STATE_CHANGE;
            return S_OK;
        }
    }
}

HRESULT GstGraph::FreeEventParams(std::int32_t) {
    return S_OK;
}

HRESULT GstGraph::SetNotifyWindow(WindowHandle, std::int32_t, std::intptr_t) {
    // Events are found by polling; nothing is posted to the window.
    return S_OK;
}

void GstGraph::FlushBus() {
    m_events->Flush();
    ForgetPostedErrors();
}

// ---- control

HRESULT GstGraph::MoveTo(GstState state) {
    if (!m_built)
        return E_UNEXPECTED;
    m_stopped = false;
    return gst_element_set_state(m_pipeline.get(), state) == GST_STATE_CHANGE_FAILURE ? E_FAIL : S_OK;
}

HRESULT GstGraph::Run() {
    return MoveTo(GST_STATE_PLAYING);
}

HRESULT GstGraph::Pause() {
    return MoveTo(GST_STATE_PAUSED);
}

HRESULT GstGraph::Stop() {
    if (!m_built)
        return S_OK;
    // Stopped is paused at the start: the picture shows the first frame and Run plays from
    // there, and position and duration can still be read.
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return E_FAIL;
    m_stopped = true;
    m_lastPositionNs = 0;
    Seek(0, m_rate);
    return S_OK;
}

HRESULT GstGraph::GetState(std::int32_t timeoutMs, FilterState* state) {
    if (!state)
        return E_POINTER;
    GstState current = GST_STATE_NULL;
    GstState pending = GST_STATE_VOID_PENDING;
    const GstStateChangeReturn ret = gst_element_get_state(
        m_pipeline.get(), &current, &pending, timeoutMs < 0 ? GST_CLOCK_TIME_NONE : timeoutMs * GST_MSECOND);
    if (ret == GST_STATE_CHANGE_FAILURE)
        return E_FAIL;
    // A change still under way counts by the state it is heading for.
    const GstState effective =
        ret == GST_STATE_CHANGE_ASYNC && pending != GST_STATE_VOID_PENDING ? pending : current;
    if (effective == GST_STATE_PLAYING)
        *state = State_Running;
    else if (effective == GST_STATE_PAUSED && !m_stopped)
        *state = State_Paused;
    else
        *state = State_Stopped;
    return ret == GST_STATE_CHANGE_ASYNC ? S_FALSE : S_OK;
}

// ---- seeking (100 ns units at the port, nanoseconds in GStreamer)

HRESULT GstGraph::SetTimeFormat(TimeFormat format) {
    return format == TimeFormat::MediaTime ? S_OK : E_INVALIDARG;
}

HRESULT GstGraph::GetDuration(std::int64_t* duration) {
    if (!duration)
        return E_POINTER;
    gint64 ns = -1;
    if (m_built && gst_element_query_duration(m_pipeline.get(), GST_FORMAT_TIME, &ns) && ns >= 0)
        m_durationNs = ns;
    if (m_durationNs < 0)
        return E_FAIL;
    *duration = m_durationNs / 100;
    return S_OK;
}

HRESULT GstGraph::GetCurrentPosition(std::int64_t* position) {
    if (!position)
        return E_POINTER;
    if (!m_built)
        return E_UNEXPECTED;
    gint64 ns = -1;
    // While a seek settles the query can fail for a moment: the last known position stands.
    if (!m_stopped && gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &ns) && ns >= 0)
        m_lastPositionNs = ns;
    *position = m_lastPositionNs / 100;
    return S_OK;
}

HRESULT GstGraph::Seek(std::int64_t positionNs, double rate) {
    if (!m_built)
        return E_UNEXPECTED;
    // A seek restarts the stream, so an end reported before it no longer holds; anything
    // else queued before it (an error above all) still does.
    m_events->DropStaleEnd();
    const bool ok = gst_element_seek(m_pipeline.get(), rate, GST_FORMAT_TIME,
                                     GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                     GST_SEEK_TYPE_SET, positionNs, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    return ok ? S_OK : E_FAIL;
}

HRESULT GstGraph::SetPositions(std::int64_t* current, std::uint32_t currentFlags, std::int64_t*,
                               std::uint32_t) {
    if ((currentFlags & AM_SEEKING_AbsolutePositioning) == 0)
        return S_OK;
    if (!current || *current < 0)
        return E_INVALIDARG;
    std::int64_t ns = *current * 100;
    if (m_durationNs >= 0 && ns > m_durationNs)
        ns = m_durationNs;
    const HRESULT hr = Seek(ns, m_rate);
    if (Succeeded(hr))
        m_lastPositionNs = ns;
    if (Succeeded(hr) && m_stopped)
        m_stopped = ns == 0; // a stopped movie sought elsewhere is paused there
    return hr;
}

HRESULT GstGraph::SetRate(double rate) {
    if (!(rate > 0.0) || !std::isfinite(rate))
        return E_INVALIDARG;
    if (rate == m_rate)
        return S_OK;
    std::int64_t position = 0;
    GetCurrentPosition(&position);
    const HRESULT hr = Seek(position * 100, rate);
    if (Succeeded(hr))
        m_rate = rate;
    return hr;
}
