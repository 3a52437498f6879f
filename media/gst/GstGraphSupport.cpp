/*
 * Small helpers shared by the GstGraph files: making elements, testing caps names, converting
 * volume, and logging or dumping errors.
 */
#include "GstGraphSupport.h"

#include <cmath>

GST_DEBUG_CATEGORY(rovana_media);

namespace gstgraph {

GstElement* Make(const char* factory) {
    return gst_element_factory_make(factory, nullptr);
}

bool CapsNameStartsWith(GstCaps* caps, const char* prefix) {
    // Null or empty caps never match, and only the first structure's name is checked.
    if (!caps || gst_caps_get_size(caps) == 0)
        return false;
    const char* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    return g_str_has_prefix(name, prefix);
}

double VolumeFactor(std::int32_t hundredthsOfDb) {
    // Twenty decibels per tenfold amplitude, so -2000 gives 10^-1 = 0.1 and 0 gives 1.0; -10000 or
    // lower is silence.
    return hundredthsOfDb <= -10000 ? 0.0 : std::pow(10.0, hundredthsOfDb / 2000.0);
}

void DumpOnError(GstElement* pipeline, const char* what) {
    GST_DEBUG_BIN_TO_DOT_FILE_WITH_TS(GST_BIN(pipeline), GST_DEBUG_GRAPH_SHOW_ALL, what);
}

void LogError(GstMessage* message) {
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    GST_WARNING("error from %s: %s (%s)", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)),
                error ? error->message : "?", debug ? debug : "");
    // Both parsed results are ours to free.
    g_clear_error(&error);
    g_free(debug);
}

} // namespace gstgraph
