// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/GstSupport.h"

#include <cmath>

GST_DEBUG_CATEGORY(rovana_media);

MessageText ParseMessageText(GstMessage* message) {
    GError* error = nullptr;
    gchar* debug = nullptr;
    // A message of any other type leaves error and debug null, so the text comes out as "?" with
    // an empty debug string.
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        gst_message_parse_error(message, &error, &debug);
    else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING)
        gst_message_parse_warning(message, &error, &debug);
    const GErrorHandle errorHandle(error);
    const GCharHandle debugHandle(debug);
    MessageText text;
    // A message without a source object is reported as coming from "?".
    text.source = GST_MESSAGE_SRC(message) ? GST_OBJECT_NAME(GST_MESSAGE_SRC(message)) : "?";
    text.message = errorHandle && errorHandle->message ? errorHandle->message : "?";
    text.debug = debugHandle ? debugHandle.get() : "";
    return text;
}

namespace gstsupport {

void InitLogging() {
    // The static's initializer runs only once, so calling InitLogging again does not register the
    // category a second time.
    static const bool ready = [] {
        GST_DEBUG_CATEGORY_INIT(rovana_media, "rovana-media", 0, "Rovana playback engine");
        return true;
    }();
    (void)ready;
}

GstRef<GstElement> Make(const char* factory) {
    return {gst_element_factory_make(factory, nullptr), RefMode::Adopt};
}

bool CapsNameStartsWith(const GstCaps* caps, const char* prefix) {
    // Only the first structure's name is checked, and null or empty caps give false; for example,
    // caps named "video/x-raw" match the prefix "video/".
    if (!caps || gst_caps_get_size(caps) == 0)
        return false;
    const char* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    return g_str_has_prefix(name, prefix);
}

double VolumeFactor(std::int32_t level) {
    // Each 20 steps below 100 cut the factor tenfold: 100 gives 1.0, 90 about 0.316, 80 gives 0.1
    // and 60 gives 0.01, while 0 gives silence instead of 0.00001.
    return level <= 0 ? 0.0 : std::pow(10.0, (level - 100) / 20.0);
}

void DumpOnError(GstElement* pipeline, const char* what) {
    // The timestamp in the file name keeps later dumps from overwriting earlier ones, and what
    // tells them apart.
    GST_DEBUG_BIN_TO_DOT_FILE_WITH_TS(GST_BIN(pipeline), GST_DEBUG_GRAPH_SHOW_ALL, what);
}

void LogError(GstMessage* message) {
    const MessageText text = ParseMessageText(message);
    GST_WARNING("error from %s: %s (%s)", text.source.c_str(), text.message.c_str(), text.debug.c_str());
}

void AddAlwaysPad(GstElementClass* element, GstPadDirection direction, GstCaps* caps) {
    // The template takes its own reference to caps, and the caller's reference is dropped just
    // below, so callers hand over caps they own.
    gst_element_class_add_pad_template(
        element,
        gst_pad_template_new(direction == GST_PAD_SRC ? "src" : "sink", direction, GST_PAD_ALWAYS, caps));
    gst_caps_unref(caps);
}

} // namespace gstsupport
