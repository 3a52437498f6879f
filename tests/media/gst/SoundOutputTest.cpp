// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where a movie's sound goes, with the desktop's sinks replaced by one whose device opens or
// not: sound is decoded only for a device that opens. (That a movie without a device still
// plays at its own pace, GstPlayerTest shows on a machine without a sound card.)
#include "media/OpenStrategy.h"
#include "media/gst/GstSession.h"
#include "tests/media/gst/GstTestSupport.h"
#include "tests/support/TestClips.h"

#include <gst/base/gstbasesink.h>

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

const TestClip kSoundOnly{"sound_only.MP4",
                          "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 -c:a aac", 0, 0};

// The one sound device of these tests: it opens or not, and counts what reaches it.
std::atomic<bool> g_deviceOpens{true};
std::atomic<int> g_buffersHeard{0};

struct TestSoundDevice {
    GstBaseSink parent;
};
struct TestSoundDeviceClass {
    GstBaseSinkClass parent;
};
G_DEFINE_TYPE(TestSoundDevice, test_sound_device, GST_TYPE_BASE_SINK)

GstStateChangeReturn ChangeState(GstElement* element, GstStateChange transition) {
    if (transition == GST_STATE_CHANGE_NULL_TO_READY && !g_deviceOpens)
        return GST_STATE_CHANGE_FAILURE;
    return GST_ELEMENT_CLASS(test_sound_device_parent_class)->change_state(element, transition);
}

GstFlowReturn Render(GstBaseSink*, GstBuffer*) {
    ++g_buffersHeard;
    return GST_FLOW_OK;
}

void test_sound_device_class_init(TestSoundDeviceClass* klass) {
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Test sound device", "Sink/Audio",
                                          "A sound card for tests", "Rovana");
    static GstStaticPadTemplate sink =
        GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("audio/x-raw"));
    gst_element_class_add_static_pad_template(element, &sink);
    element->change_state = ChangeState;
    GST_BASE_SINK_CLASS(klass)->render = Render;
}

void test_sound_device_init(TestSoundDevice* self) {
    gst_base_sink_set_sync(GST_BASE_SINK(self), TRUE);
}

// Whether any element in the pipeline decodes sound.
bool DecodesSound(GstElement* pipeline) {
    bool found = false;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        const gchar* klass =
            factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
        found = found || (klass && std::strstr(klass, "Decoder") && std::strstr(klass, "Audio"));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return found;
}

// Waits for the end of the movie; false on an error or when time runs out.
bool PlayToTheEnd(GstSession& session, int timeoutMs) {
    MediaEvent event = MediaEvent::None;
    WaitUntil([&] { return (event = session.NextEvent()) != MediaEvent::None; }, timeoutMs);
    return event == MediaEvent::EndOfStream;
}

class SoundOutputTest : public ::testing::Test {
protected:
    // Every other sound sink of the machine is out of autoaudiosink's reach while a test runs.
    void SetUp() override {
        static const bool registered = gst_element_register(
            nullptr, "rovanatestsounddevice", GST_RANK_PRIMARY + 50, test_sound_device_get_type());
        ASSERT_TRUE(registered);
        GList* sinks = gst_element_factory_list_get_elements(
            GST_ELEMENT_FACTORY_TYPE_SINK | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_NONE);
        for (GList* l = sinks; l; l = l->next) {
            auto* feature = GST_PLUGIN_FEATURE(l->data);
            if (std::strcmp(GST_OBJECT_NAME(feature), "rovanatestsounddevice") != 0) {
                m_ranks.emplace_back(GstRef<GstPluginFeature>(feature, RefMode::AddRef),
                                     gst_plugin_feature_get_rank(feature));
                gst_plugin_feature_set_rank(feature, GST_RANK_NONE);
            }
        }
        gst_plugin_feature_list_free(sinks);
        g_buffersHeard = 0;
    }
    void TearDown() override {
        for (auto& [feature, rank] : m_ranks)
            gst_plugin_feature_set_rank(feature.get(), rank);
        g_deviceOpens = true;
    }
    std::unique_ptr<GstSession> OpenSoundOnly() {
        const std::string path = TestClips::Path(kSoundOnly);
        EXPECT_FALSE(path.empty()) << "ffmpeg could not make " << kSoundOnly.name;
        std::unique_ptr<GstSession> session = GstSession::Create();
        if (path.empty() || !session || session->Open(ToFileUri(path), ChooseStream) != MediaError::None)
            return nullptr;
        return session;
    }

private:
    std::vector<std::pair<GstRef<GstPluginFeature>, guint>> m_ranks;
};

TEST_F(SoundOutputTest, SoundIsDecodedOnlyForADeviceThatOpens) {
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "the device opens" : "no device opens");
        g_deviceOpens = opens;
        g_buffersHeard = 0;
        const auto session = OpenSoundOnly();
        ASSERT_TRUE(session);
        const std::vector<MediaStream> streams = session->Streams();
        ASSERT_EQ(streams.size(), 1u);
        EXPECT_EQ(streams[0].kind, StreamKind::Audio);
        EXPECT_TRUE(streams[0].played);
        EXPECT_EQ(DecodesSound(session->Pipeline()), opens);
        // The volume is kept either way, for the movie's sound as for the next.
        EXPECT_EQ(session->SetVolume(40), MediaError::None);
        EXPECT_EQ(session->GetVolume(), 40);
        ASSERT_EQ(session->Play(), MediaError::None);
        EXPECT_TRUE(PlayToTheEnd(*session, 10000));
        EXPECT_EQ(g_buffersHeard > 0, opens);
    }
}

} // namespace
