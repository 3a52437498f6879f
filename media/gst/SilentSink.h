// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/gst/GstRef.h"

#include <gst/gst.h>

// A sink for a stream nobody sees or hears: a track the engine does not play, or sound
// with no device to play it on. It takes buffers as they come, and meanwhile leaves telling
// the movie's place to the sinks that keep its pace: its last buffer lies ahead of theirs,
// and a pipeline reports the furthest of its sinks' places.
GstRef<GstElement> MakeSilentSink();

// Makes a silent sink keep the movie's pace and tell its place, as a sound sink does: for
// sound without a picture.
void KeepPace(GstElement* silentSink);
