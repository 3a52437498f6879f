// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/PostedErrorWatch.h"

#include "media/gst/GstRef.h"

#include <atomic>
#include <map>
#include <mutex>

// GStreamer reaches every message on its way to the bus through its tracing hooks; a tracer
// of our own, made once per process, listens on the hook that runs before a message is
// posted.
struct RovanaErrorTracer {
    GstTracer parent;
};
struct RovanaErrorTracerClass {
    GstTracerClass parent_class;
};

G_DEFINE_TYPE(RovanaErrorTracer, rovana_error_tracer, GST_TYPE_TRACER)

static void rovana_error_tracer_class_init(RovanaErrorTracerClass*) {}
static void rovana_error_tracer_init(RovanaErrorTracer*) {}

namespace {

struct Watches {
    std::mutex mutex;
    std::map<GstElement*, PostedErrorWatch::Callback> byPipeline;
    std::atomic<int> count{0};
};

Watches& AllWatches() {
    static Watches* watches = new Watches(); // outlives every pipeline, even at exit
    return *watches;
}

GstObject* TopLevel(GstElement* element) {
    GstObject* top = GST_OBJECT(gst_object_ref(element));
    while (GstObject* parent = gst_object_get_parent(top)) {
        gst_object_unref(top);
        top = parent;
    }
    return top;
}

void OnPostMessagePre(GObject*, GstClockTime, GstElement* element, GstMessage* message) {
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR || !element)
        return;
    Watches& watches = AllWatches();
    if (watches.count.load(std::memory_order_acquire) == 0)
        return;
    GstRef<GstObject> top(TopLevel(element), RefMode::Adopt);
    std::lock_guard lock(watches.mutex);
    const auto it = watches.byPipeline.find(GST_ELEMENT(top.get()));
    if (it != watches.byPipeline.end())
        it->second(element, message);
}

void InstallTracer() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto* tracer = static_cast<GstTracer*>(g_object_new(rovana_error_tracer_get_type(), nullptr));
        gst_object_ref_sink(tracer);
        // The hook table holds its own reference for the life of the process.
        gst_tracing_register_hook(tracer, "element-post-message-pre", G_CALLBACK(&OnPostMessagePre));
        gst_object_unref(tracer);
    });
}

} // namespace

namespace PostedErrorWatch {

void Watch(GstElement* pipeline, Callback callback) {
    InstallTracer();
    Watches& watches = AllWatches();
    std::lock_guard lock(watches.mutex);
    if (watches.byPipeline.insert_or_assign(pipeline, std::move(callback)).second)
        watches.count.fetch_add(1, std::memory_order_release);
}

void Unwatch(GstElement* pipeline) {
    Watches& watches = AllWatches();
    std::lock_guard lock(watches.mutex);
    if (watches.byPipeline.erase(pipeline) != 0)
        watches.count.fetch_sub(1, std::memory_order_release);
}

} // namespace PostedErrorWatch
