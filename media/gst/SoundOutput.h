// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/gst/GstRef.h"

#include <gst/gst.h>

#include <mutex>
#include <string>

// Where a movie's sound goes: the desktop's sound device, found once per movie when its
// first sound stream is about to be decoded.
//
// The desktop's sinks are tried as autoaudiosink would, save those that reach the sound
// card through ALSA when ALSA has no card: they would fail all the same, after a dozen lines
// of complaint on the terminal. Without a device the reason is told once, to the log and to
// the window (SoundAbsence.h).
//
// autoaudiosink falls back to a sink that only keeps time when no device opens (a machine
// without a sound card, a session without a sound server). Decoding and converting sound
// for that costs about a second a minute for nothing anybody hears, so then the sound is
// left undecoded and goes to a silent sink (SilentSink.h), and the picture keeps the
// movie's pace.
class SoundOutput final {
public:
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Whether a sound device opened. The first call tries the desktop's sinks; any thread.
    bool HasDevice();
    // The sink that found the device, ready, ours to add; a new one of its kind after the
    // first. Empty when none can be made.
    GstRef<GstElement> TakeSink();

    // Whether decodebin is about to plug a decoder of sound.
    static bool DecodesSound(GstElementFactory* factory);

private:
    enum class Device { Unknown, Present, Absent };

    std::mutex m_mutex;
    Device m_device = Device::Unknown;
    std::string m_factory;     // the sink that opened
    GstRef<GstElement> m_sink; // the ready sink of the first probe, until taken
};
