// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gst/gst.h>

#include <functional>

// Sees every error message as an element posts it, before any bin above the element can
// keep it to itself. decodebin filters the errors of an element while it tries it out and
// drops them when the element comes up all the same: a demuxer that gives up at once on a
// movie the camera cut short (its "no playable streams" posted from its own thread while
// decodebin is still bringing it up) is then never heard of, and the pipeline waits for a
// preroll that never comes.
//
// One watch per pipeline. The callback runs on the posting thread, with the posting element
// and the error message; it must not block. It is never called again once Unwatch returns.
namespace PostedErrorWatch {

using Callback = std::function<void(GstElement* element, GstMessage* error)>;

void Watch(GstElement* pipeline, Callback callback);
void Unwatch(GstElement* pipeline);

} // namespace PostedErrorWatch
