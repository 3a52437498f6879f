// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/SilentSink.h"

#include "media/gst/GstSupport.h"

#include <gst/base/gstbasesink.h>

namespace {

// A GstBaseSink subclass that syncs each buffer to the clock like a playing sink, so the stream it
// takes keeps pace with the others. Position queries are refused until TellPlace sets tellsPlace;
// every other query goes to GstBaseSink's handler. MakeSilentSink returns a new sink owned by the
// returned reference.
struct RovanaSilentSink {
    GstBaseSink parent;
    gboolean tellsPlace; // answers position queries
};
struct RovanaSilentSinkClass {
    GstBaseSinkClass parent;
};
G_DEFINE_TYPE(RovanaSilentSink, rovana_silent_sink, GST_TYPE_BASE_SINK)

gboolean AnswerQuery(GstElement* element, GstQuery* query) {
    // While tellsPlace is FALSE, returning FALSE leaves the position to the pipeline's other
    // sinks.
    if (GST_QUERY_TYPE(query) == GST_QUERY_POSITION &&
        !reinterpret_cast<RovanaSilentSink*>(element)->tellsPlace)
        return FALSE;
    return GST_ELEMENT_CLASS(rovana_silent_sink_parent_class)->query(element, query);
}

void rovana_silent_sink_class_init(RovanaSilentSinkClass* klass) {
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Rovana silent sink", "Sink",
                                          "Takes a stream that nobody sees or hears",
                                          "The Rovana developers");
    // ANY caps, so the sink accepts whatever stream is linked to it.
    gstsupport::AddAlwaysPad(element, GST_PAD_SINK, gst_caps_new_any());
    element->query = AnswerQuery;
}

void rovana_silent_sink_init(RovanaSilentSink* self) {
    gst_base_sink_set_sync(GST_BASE_SINK(self), TRUE);
    self->tellsPlace = FALSE;
    // With last-sample off, the sink keeps no buffer after rendering it.
    gst_base_sink_set_last_sample_enabled(GST_BASE_SINK(self), FALSE);
}

} // namespace

GstRef<GstElement> MakeSilentSink() {
    return GstRef<GstElement>(GST_ELEMENT(g_object_new(rovana_silent_sink_get_type(), nullptr)),
                              RefMode::Adopt);
}

void TellPlace(GstElement* silentSink) {
    // Only valid on an element made by MakeSilentSink, because the pointer is cast without a type
    // check.
    reinterpret_cast<RovanaSilentSink*>(silentSink)->tellsPlace = TRUE;
}
