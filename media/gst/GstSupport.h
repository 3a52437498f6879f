// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the files of the GStreamer adapter share: its logging category and small element
// helpers.
#include "media/gst/GlibHandles.h"
#include "media/gst/GstRef.h"

#include <gst/gst.h>

#include <cstdint>

GST_DEBUG_CATEGORY_EXTERN(rovana_media);
#define GST_CAT_DEFAULT rovana_media

namespace gstsupport {

// Makes the logging category; call before the first log line.
void InitLogging();
// A new element of the factory, ours to add; empty when the factory is missing.
GstRef<GstElement> Make(const char* factory);
bool CapsNameStartsWith(const GstCaps* caps, const char* prefix);
// A volume level 0..100 as an amplitude factor: 100 is full volume, each step down 1 dB
// quieter, and 0 silence.
double VolumeFactor(std::int32_t level);
// Writes the pipeline's graph when GST_DEBUG_DUMP_DOT_DIR is set.
void DumpOnError(GstElement* pipeline, const char* what);
void LogError(GstMessage* message);
// Gives an element class its always-present pad of that direction ("sink" or "src"), taking
// the caps.
void AddAlwaysPad(GstElementClass* element, GstPadDirection direction, GstCaps* caps);

} // namespace gstsupport

namespace gstsupport {

// The application message that wakes a wait on the bus when an element posts an error.
inline constexpr char kPostedErrorWake[] = "rovana-posted-error";

} // namespace gstsupport
