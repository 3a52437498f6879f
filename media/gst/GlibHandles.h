// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Owning handles for what GLib and GStreamer hand out besides objects: errors, strings,
// signal connections and pad probes. Each lets go of what it holds when it goes, so no path
// out of a function leaks one and no callback outlives the object it was given.
#include <gst/gst.h>

#include <memory>
#include <string>
#include <utility>

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorHandle = std::unique_ptr<GError, GErrorFree>;

struct GCharFree {
    void operator()(gchar* text) const { g_free(text); }
};
using GCharHandle = std::unique_ptr<gchar, GCharFree>;

// Something an object hands out by id for as long as the handle lives (a signal handler,
// a pad probe). The handle holds a reference on the object, so letting go never touches a
// freed one.
template <class Traits> class ScopedId {
public:
    using Owner = typename Traits::Owner;

    ScopedId() = default;
    ScopedId(ScopedId&& other) noexcept
        : m_owner(std::exchange(other.m_owner, nullptr)), m_id(std::exchange(other.m_id, 0)) {}
    ScopedId& operator=(ScopedId&& other) noexcept {
        if (this != &other) {
            reset();
            m_owner = std::exchange(other.m_owner, nullptr);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    ScopedId(const ScopedId&) = delete;
    ScopedId& operator=(const ScopedId&) = delete;
    ~ScopedId() { reset(); }

    void reset() {
        if (!m_owner)
            return;
        if (m_id != 0)
            Traits::Release(m_owner, m_id);
        g_object_unref(std::exchange(m_owner, nullptr));
        m_id = 0;
    }

protected:
    // Takes a new reference on owner.
    ScopedId(Owner* owner, gulong id) : m_owner(static_cast<Owner*>(g_object_ref(owner))), m_id(id) {}

    Owner* m_owner = nullptr;
    gulong m_id = 0;
};

struct SignalTraits {
    using Owner = GObject;
    static void Release(GObject* instance, gulong id) {
        if (g_signal_handler_is_connected(instance, id))
            g_signal_handler_disconnect(instance, id);
    }
};

// A signal handler that stays connected while the handle lives.
class SignalConnection final : public ScopedId<SignalTraits> {
public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data)
        : ScopedId(G_OBJECT(instance), g_signal_connect(instance, signal, handler, data)) {}
};

struct PadProbeTraits {
    using Owner = GstPad;
    static void Release(GstPad* pad, gulong id) { gst_pad_remove_probe(pad, id); }
};

// A probe that stays on its pad while the handle lives.
class PadProbe final : public ScopedId<PadProbeTraits> {
public:
    PadProbe() = default;
    PadProbe(GstPad* pad, GstPadProbeType mask, GstPadProbeCallback callback, gpointer data)
        : ScopedId(pad, gst_pad_add_probe(pad, mask, callback, data, nullptr)) {}
    bool IsOn(const GstPad* pad) const { return m_owner == pad && m_id != 0; }
};

// The text of an error or warning message.
struct MessageText {
    std::string source;
    std::string message;
    std::string debug;
};
MessageText ParseMessageText(GstMessage* message);
