// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's reading of a real GStreamer bus: a seek forgets an end of stream reported
// before it, never an error queued beside it.
#include "media/gst/BusReader.h"

#include <gst/gst.h>

#include <gtest/gtest.h>
#include <string>

namespace {

// Gives each test a bus of its own and a fakesrc element; the element is only the source that
// posted messages name, and it is never linked into a pipeline.
class BusReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus = GstRef<GstBus>(gst_bus_new(), RefMode::Adopt);
        source = GstRef<GstElement>(gst_element_factory_make("fakesrc", "src"), RefMode::Adopt);
        ASSERT_TRUE(bus && source);
    }
    // Any type other than EOS or ERROR posts an ASYNC_DONE, which stands for a message that no
    // seek should drop.
    void Post(GstMessageType type) {
        GstMessage* message = nullptr;
        switch (type) {
        case GST_MESSAGE_EOS:
            message = gst_message_new_eos(GST_OBJECT(source.get()));
            break;
        case GST_MESSAGE_ERROR: {
            GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX, "cut short");
            message = gst_message_new_error(GST_OBJECT(source.get()), error, nullptr);
            // gst_message_new_error copies the GError, so the local one is freed at once.
            g_error_free(error);
            break;
        }
        default:
            message = gst_message_new_async_done(GST_OBJECT(source.get()), GST_CLOCK_TIME_NONE);
            break;
        }
        // The bus takes ownership of the message here.
        gst_bus_post(bus.get(), message);
    }
    // The types read until the queue is empty, in order.
    std::string ReadAll(BusReader& reader) {
        std::string types;
        // Stops at the first empty ref from Pop, so the queue is drained on return.
        while (GstRef<GstMessage> message = reader.Pop())
            types += std::string(types.empty() ? "" : " ") + GST_MESSAGE_TYPE_NAME(message.get());
        return types;
    }

    GstRef<GstBus> bus;
    GstRef<GstElement> source;
};

TEST_F(BusReaderTest, DroppingTheStaleEndKeepsEverythingElseInOrder) {
    // One reader serves every case, so each case must leave the queue empty for the next;
    // ReadAll's draining ensures that.
    BusReader reader(bus.get());
    struct Case {
        const char* what;
        std::vector<GstMessageType> posted;
        const char* kept;
    };
    const Case cases[] = {
        {"an error before the end", {GST_MESSAGE_ERROR, GST_MESSAGE_EOS}, "error"},
        {"an error after the end", {GST_MESSAGE_EOS, GST_MESSAGE_ERROR}, "error"},
        {"no end at all", {GST_MESSAGE_ASYNC_DONE, GST_MESSAGE_ERROR}, "async-done error"},
        {"two ends",
         {GST_MESSAGE_EOS, GST_MESSAGE_ASYNC_DONE, GST_MESSAGE_EOS, GST_MESSAGE_ERROR},
         "async-done error"},
        {"nothing", {}, ""},
    };
    // For example, "two ends" posts EOS, ASYNC_DONE, EOS, ERROR; DropStaleEnd removes both EOS
    // messages, leaving "async-done error".
    for (const Case& c : cases) {
        for (GstMessageType type : c.posted)
            Post(type);
        reader.DropStaleEnd();
        EXPECT_EQ(ReadAll(reader), c.kept) << c.what;
    }
}

TEST_F(BusReaderTest, KeptMessagesComeBeforeLaterOnesAndAFlushForgetsBoth) {
    BusReader reader(bus.get());
    Post(GST_MESSAGE_ERROR);
    Post(GST_MESSAGE_EOS);
    // The drop covers only what was posted before this call, so the EOS posted after it is still
    // read.
    reader.DropStaleEnd();
    Post(GST_MESSAGE_EOS); // the end of the stream after the seek counts
    EXPECT_EQ(ReadAll(reader), "error eos");

    Post(GST_MESSAGE_ERROR);
    reader.DropStaleEnd();
    Post(GST_MESSAGE_ASYNC_DONE);
    // Flush discards both the error kept through DropStaleEnd and the ASYNC_DONE posted after it.
    reader.Flush();
    EXPECT_EQ(ReadAll(reader), "");
}

} // namespace
