// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/DecodeAhead.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// A pipeline going down deactivates the queue's input: that marks the pad flushing and then
// takes its stream lock, which the resting thread holds, and nothing wakes it. So it rests in
// slices this long and looks at the pad between them; going to NULL waits at most one.
constexpr std::chrono::milliseconds kRestSlice{20};

bool IsFlushing(GstPad* pad) {
    GST_OBJECT_LOCK(pad);
    const bool flushing = GST_PAD_IS_FLUSHING(pad);
    GST_OBJECT_UNLOCK(pad);
    return flushing;
}

} // namespace

guint DecodeAhead::PicturesAhead(std::int32_t width, std::int32_t height, double rate) {
    if (width <= 0 || height <= 0) {
        width = 3840;
        height = 2160;
    }
    if (!(rate > 0))
        rate = 30;
    // Decoded 4:2:0 pictures of 8 bits, as many as it takes to reach kMostBytes, as a queue
    // held to that many bytes would take.
    const double pictureBytes = double(width) * double(height) * 1.5;
    const double byTime = rate * double(kMostTime) / double(GST_SECOND);
    const double byBytes = std::ceil(double(kMostBytes) / pictureBytes);
    return std::max(2u, guint(std::min(byTime, byBytes)));
}

void DecodeAhead::LimitQueue(GstElement* queue, guint pictures) {
    // Counted in pictures, worked out from time and bytes: the queue's own time level comes
    // from the segments' running times, which steps, rate changes and flushes leave behind,
    // and a queue that reads itself full while nearly empty holds the decoder back for ever.
    g_object_set(queue, "max-size-buffers", pictures, "max-size-bytes", 0, "max-size-time", guint64(0),
                 nullptr);
}

DecodeAhead::DecodeAhead(GstElement* queue, guint mostAhead)
    : m_queue(queue, RefMode::AddRef), m_mostAhead(mostAhead) {
    // Counted in pictures alone (see LimitQueue): the queue's default byte and time limits
    // would also stop a burst of large pictures before the decoder ever rests.
    LimitQueue(queue, mostAhead);
    GstRef<GstPad> input(gst_element_get_static_pad(queue, "sink"), RefMode::Adopt);
    GstRef<GstPad> output(gst_element_get_static_pad(queue, "src"), RefMode::Adopt);
    m_inputProbe =
        PadProbe(input.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                 &DecodeAhead::OnInput, this);
    m_outputProbe =
        PadProbe(output.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                 &DecodeAhead::OnOutput, this);
}

// The decoder's thread, with a picture for the queue; or the thread of a seek, whose flush
// must free a resting decoder at once, or the seek waits on it.
GstPadProbeReturn DecodeAhead::OnInput(GstPad* pad, GstPadProbeInfo* info, gpointer self) {
    auto* ahead = static_cast<DecodeAhead*>(self);
    if (info->type & GST_PAD_PROBE_TYPE_EVENT_FLUSH)
        ahead->Wake(); // the pad is marked flushing before its probes run
    else if (ahead->Waiting() >= ahead->m_mostAhead)
        ahead->RestUntilDrained(pad);
    // Also after a flush: the queue itself then turns the picture away as flushing.
    return GST_PAD_PROBE_OK;
}

// The queue's thread, a picture gone on towards the window.
GstPadProbeReturn DecodeAhead::OnOutput(GstPad*, GstPadProbeInfo*, gpointer self) {
    static_cast<DecodeAhead*>(self)->Wake();
    return GST_PAD_PROBE_OK;
}

void DecodeAhead::RestUntilDrained(GstPad* input) {
    std::unique_lock lock(m_mutex);
    while (Waiting() > kResumeAt && !IsFlushing(input))
        m_wake.wait_for(lock, kRestSlice);
}

void DecodeAhead::Wake() {
    // Under the lock, so a thread between its look at the queue and its wait still hears it.
    std::lock_guard lock(m_mutex);
    m_wake.notify_all();
}

guint DecodeAhead::Waiting() const {
    guint pictures = 0;
    g_object_get(m_queue.get(), "current-level-buffers", &pictures, nullptr);
    return pictures;
}
