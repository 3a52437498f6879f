// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/gst/GstRef.h"

#include <gst/gst.h>

// A sink for a stream nobody sees or hears: a track the engine does not play, or sound
// with no device to play it on. It takes each buffer when the clock reaches it, as a sink
// that plays would: a sink that swallowed its stream at once would let the demuxer run
// ahead on that stream until the other streams' queues fill up and block it, and a pause
// would then wait for ever for the buffer that stream owes its preroll. Meanwhile it leaves
// telling the movie's place to the sinks that show or play something.
GstRef<GstElement> MakeSilentSink();

// Makes a silent sink tell the movie's place, as a sound sink does: for sound without a
// picture, where nothing else keeps the time.
void TellPlace(GstElement* silentSink);
