// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder's bursts on real pipelines: a test source stands in for the decoder, pushing
// as fast as the queue lets it, and the sink holds pictures back so the queue fills.
#include "media/gst/DecodeAhead.h"

#include "media/gst/GstRef.h"
#include "media/gst/GstVideoOutput.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The bursts of these tests: ten small pictures, well inside the time and byte limits.
constexpr guint kMostAhead = 10;

constexpr char kPictures[] =
    "videotestsrc ! video/x-raw,width=64,height=48,framerate=30/1 ! queue name=ahead";

guint Waiting(GstElement* queue) {
    guint pictures = 0;
    g_object_get(queue, "current-level-buffers", &pictures, nullptr);
    return pictures;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Runs work on a thread of its own; false when it has not returned in time. Work that
// never returns is a deadlock: its thread is left behind, and so is what it uses.
bool ReturnsWithin(std::function<void()> work, std::chrono::seconds limit) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(limit) == std::future_status::ready;
}

// What the source's pictures find in the queue: as they arrive at its input, before any
// rest, and as they go in, after it; and how many have left it.
struct Doorway {
    std::mutex mutex;
    std::vector<guint> arrived;
    std::vector<guint> entered;
    std::atomic<int> departed{0};

    static GstPadProbeReturn OnArrival(GstPad* pad, GstPadProbeInfo*, gpointer self) {
        return static_cast<Doorway*>(self)->Note(pad, &Doorway::arrived);
    }
    static GstPadProbeReturn OnEntry(GstPad* pad, GstPadProbeInfo*, gpointer self) {
        return static_cast<Doorway*>(self)->Note(pad, &Doorway::entered);
    }
    static GstPadProbeReturn OnDeparture(GstPad*, GstPadProbeInfo*, gpointer self) {
        ++static_cast<Doorway*>(self)->departed;
        return GST_PAD_PROBE_OK;
    }
    GstPadProbeReturn Note(GstPad* pad, std::vector<guint> Doorway::*levels) {
        GstRef<GstElement> queue(gst_pad_get_parent_element(pad), RefMode::Adopt);
        const guint level = Waiting(queue.get());
        std::lock_guard lock(mutex);
        (this->*levels).push_back(level);
        return GST_PAD_PROBE_OK;
    }
    // One picture has arrived and not gone in: the source's thread rests.
    bool OneHeldBack() {
        std::lock_guard lock(mutex);
        return arrived.size() == entered.size() + 1;
    }
    std::vector<guint> TakeEntered() {
        std::lock_guard lock(mutex);
        arrived.erase(arrived.begin(), arrived.begin() + std::ptrdiff_t(entered.size()));
        return std::exchange(entered, {});
    }
};

// A pipeline with the bursts on its queue, and the doorway watched on either side of them.
struct Rig {
    GstRef<GstElement> pipeline;
    GstRef<GstElement> queue;
    Doorway doorway;
    PadProbe arrivals;
    std::unique_ptr<DecodeAhead> ahead;
    PadProbe entries;
    PadProbe departures;

    ~Rig() {
        if (pipeline)
            gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        departures.reset();
        entries.reset();
        ahead.reset();
        arrivals.reset();
    }
};

class DecodeAheadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gst_init(nullptr, nullptr);
        // A GLib critical is a bug in how the pipeline is driven: fail on it.
        g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR | G_LOG_FATAL_MASK));
    }

    void TearDown() override {
        if (m_stuck)
            (void)m_rig.release(); // its threads still use it
    }

    void Build(const std::string& sink) {
        const std::string description = std::string(kPictures) + " ! " + sink;
        GError* error = nullptr;
        m_rig->pipeline = GstRef<GstElement>(gst_parse_launch(description.c_str(), &error), RefMode::Adopt);
        ASSERT_EQ(error, nullptr) << description << ": " << error->message;
        m_rig->queue =
            GstRef<GstElement>(gst_bin_get_by_name(GST_BIN(m_rig->pipeline.get()), "ahead"), RefMode::Adopt);
        GstRef<GstPad> input(gst_element_get_static_pad(Queue(), "sink"), RefMode::Adopt);
        // A pad's probes run in the order they were added.
        m_rig->arrivals =
            PadProbe(input.get(), GST_PAD_PROBE_TYPE_BUFFER, &Doorway::OnArrival, &m_rig->doorway);
        m_rig->ahead = std::make_unique<DecodeAhead>(Queue(), kMostAhead);
        m_rig->entries = PadProbe(input.get(), GST_PAD_PROBE_TYPE_BUFFER, &Doorway::OnEntry, &m_rig->doorway);
        GstRef<GstPad> output(gst_element_get_static_pad(Queue(), "src"), RefMode::Adopt);
        m_rig->departures =
            PadProbe(output.get(), GST_PAD_PROBE_TYPE_BUFFER, &Doorway::OnDeparture, &m_rig->doorway);
    }

    GstElement* Pipeline() const { return m_rig->pipeline.get(); }
    GstElement* Queue() const { return m_rig->queue.get(); }
    Doorway& Door() const { return m_rig->doorway; }
    guint Waiting() const { return ::Waiting(Queue()); }

    // Waits until the source's thread holds a picture back from a queue that has more than
    // the few left at which it goes on: it rests.
    bool WaitUntilResting() {
        return WaitFor([&] { return Door().OneHeldBack() && Waiting() > DecodeAhead::kResumeAt; });
    }

    // Pauses the pipeline and waits until the sink has its first picture and the source's
    // thread rests.
    void PauseWithTheSourceResting() {
        gst_element_set_state(Pipeline(), GST_STATE_PAUSED);
        ASSERT_TRUE(AsyncDone()) << "no first picture";
        ASSERT_TRUE(WaitUntilResting()) << Waiting() << " waiting";
    }

    bool AsyncDone() {
        GstRef<GstBus> bus(gst_element_get_bus(Pipeline()), RefMode::Adopt);
        GstRef<GstMessage> message(
            gst_bus_timed_pop_filtered(bus.get(), 5 * GST_SECOND,
                                       GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR)),
            RefMode::Adopt);
        return message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ASYNC_DONE;
    }

    std::unique_ptr<Rig> m_rig = std::make_unique<Rig>();
    bool m_stuck = false;
};

// The sink takes a picture only when the test pulls one, so each pull lets exactly one
// picture out of the queue, and what the source does in between is plain to see. Until the
// first pull the sink side holds two: one taken, one waiting to be.
TEST_F(DecodeAheadTest, TheQueueFillsToTenAndRefillsOnlyOnceTwoAreLeft) {
    Build("appsink name=out sync=false max-buffers=1 drop=false");
    GstRef<GstElement> out(gst_bin_get_by_name(GST_BIN(Pipeline()), "out"), RefMode::Adopt);
    const auto pull = [&] {
        return GstRef<GstSample>(gst_app_sink_try_pull_sample(GST_APP_SINK(out.get()), 5 * GST_SECOND),
                                 RefMode::Adopt);
    };
    gst_element_set_state(Pipeline(), GST_STATE_PLAYING);

    // The source rests on finding ten, whatever the sink took meanwhile.
    ASSERT_TRUE(WaitFor([&] { return Door().departed == 2; })) << Door().departed << " left the queue";
    ASSERT_TRUE(WaitUntilResting()) << Waiting() << " waiting";
    {
        std::lock_guard lock(Door().mutex);
        EXPECT_EQ(Door().arrived.back(), kMostAhead);
        for (const guint level : Door().entered)
            EXPECT_LT(level, kMostAhead) << "a picture went into a full queue";
    }
    Door().TakeEntered();

    // The queue drains down to three: the source keeps resting.
    for (guint left = Waiting(); left > DecodeAhead::kResumeAt + 1; --left) {
        ASSERT_TRUE(pull());
        ASSERT_TRUE(WaitFor([&] { return Waiting() == left - 1; }))
            << Waiting() << " waiting, not " << left - 1;
    }
    EXPECT_EQ(Door().TakeEntered(), std::vector<guint>{}) << "the source went on before the queue drained";

    // At two left it fills the queue again in one go, and rests again.
    ASSERT_TRUE(pull());
    ASSERT_TRUE(WaitFor([&] { return Waiting() == kMostAhead && Door().OneHeldBack(); }))
        << Waiting() << " waiting";
    EXPECT_EQ(Door().TakeEntered(), (std::vector<guint>{2, 3, 4, 5, 6, 7, 8, 9}));
}

// A seek flushes while the source's thread rests: the flush must end the rest, or the seek
// waits for that thread for ever.
TEST_F(DecodeAheadTest, FlushingSeeksEndTheRest) {
    Build("fakesink sync=true");
    ASSERT_NO_FATAL_FAILURE(PauseWithTheSourceResting());
    for (const gint64 second : {3, 1, 2}) {
        auto sought = std::make_shared<std::atomic<bool>>(false);
        GstElement* pipeline = Pipeline();
        m_stuck = !ReturnsWithin(
            [pipeline, second, sought] {
                *sought = gst_element_seek_simple(pipeline, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH,
                                                  second * GST_SECOND);
            },
            10s);
        ASSERT_FALSE(m_stuck) << "the seek to " << second << " s never returned";
        EXPECT_TRUE(*sought);
        ASSERT_TRUE(AsyncDone()) << "no picture after the seek to " << second << " s";
        // Full again, the source rests for the next seek.
        ASSERT_TRUE(WaitUntilResting()) << Waiting() << " waiting after the seek to " << second << " s";
    }
}

// Stopping takes the queue's input away, which waits for the resting thread to leave.
TEST_F(DecodeAheadTest, StoppingEndsTheRest) {
    Build("fakesink sync=true");
    ASSERT_NO_FATAL_FAILURE(PauseWithTheSourceResting());
    auto stopped = std::make_shared<std::atomic<GstStateChangeReturn>>(GST_STATE_CHANGE_FAILURE);
    GstElement* pipeline = Pipeline();
    m_stuck = !ReturnsWithin(
        [pipeline, stopped] { *stopped = gst_element_set_state(pipeline, GST_STATE_NULL); }, 10s);
    ASSERT_FALSE(m_stuck) << "going to NULL never returned";
    EXPECT_EQ(stopped->load(), GST_STATE_CHANGE_SUCCESS);
}

// The decoder works ahead 0.3 s or 32 MB, whichever is less: ten 4K pictures would hold
// 120 MB. A size not known yet is taken for a large one; a rate not known for 30.
TEST(VideoOutputQueueTest, WorksAheadByTimeAndBytes) {
    gst_init(nullptr, nullptr);
    struct Case {
        std::int32_t width, height;
        double rate;
        guint queued;
    };
    for (const Case& c :
         {Case{1280, 720, 30, 9}, Case{1920, 1080, 30, 9}, Case{1920, 1080, 0, 9}, Case{1920, 1080, 60, 11},
          Case{1440, 1088, 25, 7}, Case{2560, 1440, 30, 7}, Case{3840, 2160, 30, 3}, Case{0, 0, 0, 3}}) {
        GstVideoOutput output([] {}, [] {});
        const std::vector<GstRef<GstElement>> chain = output.MakeChain(c.width, c.height, c.rate);
        ASSERT_FALSE(chain.empty());
        guint queued = 0;
        g_object_get(chain.front().get(), "max-size-buffers", &queued, nullptr);
        EXPECT_EQ(queued, c.queued) << c.width << "x" << c.height << " at " << c.rate;
        output.Release();
    }
}

} // namespace
