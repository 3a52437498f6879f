// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gst/gst.h>

#include <type_traits>
#include <utility>

// An owning handle on a GStreamer object, caps, sample or buffer. The constructor states
// whether the pointer's reference is taken over (Adopt) or a new one is added (AddRef);
// floating references are sunk on adoption.
template <class T> struct GstRefTraits;

template <> struct GstRefTraits<GstCaps> {
    static GstCaps* Ref(GstCaps* p) { return gst_caps_ref(p); }
    static void Unref(GstCaps* p) { gst_caps_unref(p); }
};
template <> struct GstRefTraits<GstBuffer> {
    static GstBuffer* Ref(GstBuffer* p) { return gst_buffer_ref(p); }
    static void Unref(GstBuffer* p) { gst_buffer_unref(p); }
};
template <> struct GstRefTraits<GstSample> {
    static GstSample* Ref(GstSample* p) { return gst_sample_ref(p); }
    static void Unref(GstSample* p) { gst_sample_unref(p); }
};
template <> struct GstRefTraits<GstMessage> {
    static GstMessage* Ref(GstMessage* p) { return gst_message_ref(p); }
    static void Unref(GstMessage* p) { gst_message_unref(p); }
};
// Every GstObject (elements, pads, buses).
template <class T> struct GstRefTraits {
    static T* Ref(T* p) { return static_cast<T*>(gst_object_ref(p)); }
    static void Unref(T* p) { gst_object_unref(p); }
};

enum class RefMode { Adopt, AddRef };

template <class T> class GstRef {
public:
    GstRef() = default;
    GstRef(T* p, RefMode mode) : m_p(p) {
        if (!m_p)
            return;
        if (mode == RefMode::AddRef)
            GstRefTraits<T>::Ref(m_p);
        else if constexpr (kIsObject)
            if (g_object_is_floating(m_p))
                gst_object_ref_sink(m_p); // a new element is floating: make its reference ours
    }
    GstRef(const GstRef& other) : GstRef(other.m_p, RefMode::AddRef) {}
    GstRef(GstRef&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    GstRef& operator=(GstRef other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~GstRef() { reset(); }

    void reset() {
        if (m_p)
            GstRefTraits<T>::Unref(std::exchange(m_p, nullptr));
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    static constexpr bool kIsObject =
        std::is_same_v<T, GstElement> || std::is_same_v<T, GstPad> || std::is_same_v<T, GstBus>;
    T* m_p = nullptr;
};
