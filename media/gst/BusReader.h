// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/gst/GstRef.h"

#include <gst/gst.h>

#include <deque>

// Reads a pipeline's bus without waiting, for the user-interface thread's polling. An end of
// stream reported before a seek no longer holds and can be dropped; what was queued with it
// (an error above all) is kept and read in its turn. A plain filtered pop would throw away
// every message that does not match on its way to the one that does.
class BusReader final {
public:
    explicit BusReader(GstBus* bus) : m_bus(bus, RefMode::AddRef) {}

    // The next message, or none when the queue is still empty after the wait.
    GstRef<GstMessage> Pop(GstClockTime wait = 0);
    // Forgets every end of stream queued so far; keeps the rest in order.
    void DropStaleEnd();
    // Forgets everything queued so far.
    void Flush();

private:
    GstRef<GstBus> m_bus;
    std::deque<GstRef<GstMessage>> m_kept;
};
