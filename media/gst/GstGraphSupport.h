#pragma once

// What the files of GstGraph share: its logging category and small element helpers.
#include "media/gst/GlibHandles.h"
#include "media/gst/GstRef.h"

#include <gst/gst.h>

#include <cstdint>

GST_DEBUG_CATEGORY_EXTERN(rovana_media);
#define GST_CAT_DEFAULT rovana_media

namespace gstgraph {

// A new element of the factory, ours to add; empty when the factory is missing.
GstRef<GstElement> Make(const char* factory);
bool CapsNameStartsWith(GstCaps* caps, const char* prefix);
// Hundredths of a decibel to an amplitude factor; the bottom of the scale is silence.
double VolumeFactor(std::int32_t hundredthsOfDb);
// Writes the pipeline's graph when GST_DEBUG_DUMP_DOT_DIR is set.
void DumpOnError(GstElement* pipeline, const char* what);
void LogError(GstMessage* message);

} // namespace gstgraph
