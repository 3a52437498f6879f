// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/BusReader.h"

#include <algorithm>

// Messages set aside by DropStaleEnd come out first, in their bus order, before anything still on
// the bus.
GstRef<GstMessage> BusReader::Pop(GstClockTime wait) {
    if (!m_kept.empty()) {
        GstRef<GstMessage> next = std::move(m_kept.front());
        m_kept.pop_front();
        return next;
    }
    return GstRef<GstMessage>(gst_bus_timed_pop(m_bus.get(), wait), RefMode::Adopt);
}

void BusReader::DropStaleEnd() {
    // Everything on the bus is moved into m_kept, so only the end-of-stream messages are removed
    // and the rest stay in order.
    while (GstMessage* message = gst_bus_pop(m_bus.get()))
        m_kept.emplace_back(message, RefMode::Adopt);
    std::erase_if(m_kept, [](const GstRef<GstMessage>& message) {
        return GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS;
    });
}

void BusReader::Flush() {
    m_kept.clear();
    // Setting the bus to flushing drops its queued messages. Clearing it again lets it accept new
    // ones.
    gst_bus_set_flushing(m_bus.get(), TRUE);
    gst_bus_set_flushing(m_bus.get(), FALSE);
}
