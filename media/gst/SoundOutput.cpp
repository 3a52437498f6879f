// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/SoundOutput.h"

#include "media/gst/GstSupport.h"

#include <cstring>

namespace {

// The element autoaudiosink settled on: its one child once it is ready.
bool PlaysToADevice(GstElement* autoSink) {
    if (!GST_IS_CHILD_PROXY(autoSink) || gst_child_proxy_get_children_count(GST_CHILD_PROXY(autoSink)) == 0)
        return false;
    GstRef<GObject> child(gst_child_proxy_get_child_by_index(GST_CHILD_PROXY(autoSink), 0), RefMode::Adopt);
    if (!child || !GST_IS_ELEMENT(child.get()))
        return false;
    GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(child.get()));
    return factory && std::strcmp(GST_OBJECT_NAME(factory), "fakesink") != 0;
}

} // namespace

SoundOutput::~SoundOutput() {
    if (m_sink)
        gst_element_set_state(m_sink.get(), GST_STATE_NULL);
}

bool SoundOutput::HasDevice() {
    std::lock_guard lock(m_mutex);
    if (m_device != Device::Unknown)
        return m_device == Device::Present;
    m_device = Device::Absent;
    GstRef<GstElement> sink = gstsupport::Make("autoaudiosink");
    if (!sink)
        return false;
    // autoaudiosink opens the first of the desktop's sinks that will open on its way to
    // ready; that sink then plays the movie's sound.
    if (gst_element_set_state(sink.get(), GST_STATE_READY) == GST_STATE_CHANGE_FAILURE ||
        !PlaysToADevice(sink.get())) {
        gst_element_set_state(sink.get(), GST_STATE_NULL);
        return false;
    }
    m_device = Device::Present;
    m_sink = std::move(sink);
    return true;
}

GstRef<GstElement> SoundOutput::TakeSink() {
    {
        std::lock_guard lock(m_mutex);
        if (m_sink)
            return std::move(m_sink);
    }
    return gstsupport::Make("autoaudiosink");
}

bool SoundOutput::DecodesSound(GstElementFactory* factory) {
    const gchar* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    return klass && std::strstr(klass, "Decoder") && std::strstr(klass, "Audio");
}
