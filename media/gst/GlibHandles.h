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

// A signal handler that stays connected while the handle lives. The handle holds a reference
// on the instance, so disconnecting never touches a freed object.
class SignalConnection {
public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data)
        : m_instance(G_OBJECT(g_object_ref(instance))),
          m_id(g_signal_connect(instance, signal, handler, data)) {}
    SignalConnection(SignalConnection&& other) noexcept
        : m_instance(std::exchange(other.m_instance, nullptr)), m_id(std::exchange(other.m_id, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            reset();
            m_instance = std::exchange(other.m_instance, nullptr);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    ~SignalConnection() { reset(); }

    void reset() {
        if (!m_instance)
            return;
        if (m_id != 0 && g_signal_handler_is_connected(m_instance, m_id))
            g_signal_handler_disconnect(m_instance, m_id);
        g_object_unref(std::exchange(m_instance, nullptr));
        m_id = 0;
    }
    bool Connects(gconstpointer instance) const { return m_instance == instance; }

private:
    GObject* m_instance = nullptr;
    gulong m_id = 0;
};

// A probe that stays on its pad while the handle lives.
class PadProbe {
public:
    PadProbe() = default;
    PadProbe(GstPad* pad, GstPadProbeType mask, GstPadProbeCallback callback, gpointer data)
        : m_pad(GST_PAD(gst_object_ref(pad))), m_id(gst_pad_add_probe(pad, mask, callback, data, nullptr)) {}
    PadProbe(PadProbe&& other) noexcept
        : m_pad(std::exchange(other.m_pad, nullptr)), m_id(std::exchange(other.m_id, 0)) {}
    PadProbe& operator=(PadProbe&& other) noexcept {
        if (this != &other) {
            reset();
            m_pad = std::exchange(other.m_pad, nullptr);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    PadProbe(const PadProbe&) = delete;
    PadProbe& operator=(const PadProbe&) = delete;
    ~PadProbe() { reset(); }

    void reset() {
        if (!m_pad)
            return;
        if (m_id != 0)
            gst_pad_remove_probe(m_pad, m_id);
        gst_object_unref(std::exchange(m_pad, nullptr));
        m_id = 0;
    }
    bool IsOn(const GstPad* pad) const { return m_pad == pad && m_id != 0; }
    GstPad* Pad() const { return m_pad; }

private:
    GstPad* m_pad = nullptr;
    gulong m_id = 0;
};

// The text of an error or warning message.
struct MessageText {
    std::string source;
    std::string message;
    std::string debug;
};
MessageText ParseMessageText(GstMessage* message);
