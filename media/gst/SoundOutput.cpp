// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/SoundOutput.h"

#include "media/SoundAbsence.h"
#include "media/gst/GstSupport.h"

#include <QLoggingCategory>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcSound, "rovana.media.sound")

// Whether ALSA has somewhere to play: a sound card, or a configuration that names a device
// of its own (a plugin to a sound server, a Bluetooth headset).
bool AlsaHasADevice() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && !first.empty() &&
        first.find("no soundcards") == std::string::npos)
        return true;
    std::error_code ec;
    if (std::filesystem::exists("/etc/asound.conf", ec))
        return true;
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::exists(std::filesystem::path(home) / ".asoundrc", ec))
        return true;
    const char* configured = std::getenv("ALSA_CONFIG_PATH");
    return configured && *configured;
}

// Sinks that reach the sound card through ALSA. Without a card to open, each attempt only
// prints ALSA's complaints (and OpenAL's) on the terminal, a dozen lines at every start.
bool GoesThroughAlsa(const char* factory) {
    return std::strcmp(factory, "alsasink") == 0 || std::strcmp(factory, "openalsink") == 0;
}

// The desktop's sound sinks worth opening here, best first: those autoaudiosink would try,
// in its order.
std::vector<std::string> CandidateSinks() {
    GList* sinks = gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_SINK | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL);
    sinks = g_list_sort(sinks, gst_plugin_feature_rank_compare_func);
    const bool alsa = AlsaHasADevice();
    std::vector<std::string> names;
    for (GList* l = sinks; l; l = l->next) {
        const char* name = GST_OBJECT_NAME(l->data);
        if (alsa || !GoesThroughAlsa(name))
            names.emplace_back(name);
    }
    gst_plugin_feature_list_free(sinks);
    return names;
}

// Said once: the reason goes to the log and stays for the window's mute button.
void NoteNoSound(const std::string& reason) {
    static std::atomic<bool> told{false};
    SetNoSoundReason(reason);
    if (!told.exchange(true))
        qCInfo(lcSound, "the movies play without sound: %s", reason.c_str());
}

} // namespace

SoundOutput::~SoundOutput() {
    if (m_sink)
        gst_element_set_state(m_sink.get(), GST_STATE_NULL);
}

bool SoundOutput::HasDevice() {
    std::lock_guard lock(m_mutex);
    if (m_device != Device::Unknown)
        return m_device == Device::Present;
    m_device = Device::Absent;
    const std::vector<std::string> candidates = CandidateSinks();
    // The first sink that opens on its way to ready plays the movie's sound, as with
    // autoaudiosink, which would also try the sinks that only complain here.
    for (const std::string& name : candidates) {
        GstRef<GstElement> sink = gstsupport::Make(name.c_str());
        if (!sink)
            continue;
        if (gst_element_set_state(sink.get(), GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
            gst_element_set_state(sink.get(), GST_STATE_NULL);
            continue;
        }
        m_device = Device::Present;
        m_factory = name;
        m_sink = std::move(sink);
        SetNoSoundReason({});
        return true;
    }
    NoteNoSound(candidates.empty() ? "no sound output is installed for GStreamer (gstreamer1.0-pulseaudio)"
                : AlsaHasADevice() ? "no sound device opened"
                                   : "no sound server answers and this computer has no sound card");
    return false;
}

GstRef<GstElement> SoundOutput::TakeSink() {
    std::lock_guard lock(m_mutex);
    if (m_sink)
        return std::move(m_sink);
    return gstsupport::Make(m_factory.empty() ? "autoaudiosink" : m_factory.c_str());
}

bool SoundOutput::DecodesSound(GstElementFactory* factory) {
    const gchar* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    return klass && std::strstr(klass, "Decoder") && std::strstr(klass, "Audio");
}
