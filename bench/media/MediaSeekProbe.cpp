// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Seeking, dragging and frame stepping, timed where the picture arrives: a probe on the video
// sink's input notes when the first frame after each seek's flush reaches it. Driven by
// compare-with-gst-play.py; output is "key value" lines.
//   seeks FILE COUNT     COUNT random positions (the same for both, seeded), each sought once
//                        key-frame and once accurate, paused, by the engine's back end and by a
//                        minimal playbin program in turn: request-to-frame times
//   drag FILE            a one-second drag across the whole movie as the progress slider makes
//                        it (a key-frame seek every 16 ms): pictures that reached the sink
//   step FILE COUNT      COUNT frame steps forward, then COUNT back, through the engine: times
// The video area is 580x360, the window's.
#include "media/OpenStrategy.h"
#include "media/gst/GstBackend.h"
#include "media/gst/GstSession.h"
#include "media/gst/VideoDecoder.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gst/gst.h>
#include <gst/video/videooverlay.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class StderrReporter final : public IPlayerErrorReporter {
public:
    bool IsChineseLocale() const override { return false; }
    void ShowError(const std::string& caption, const std::string& text) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
};

void Pump(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Watches a sink's input: frames that arrive, and the first one after a flush.
class SinkWatch {
public:
    explicit SinkWatch(GstElement* sink) {
        m_pad = gst_element_get_static_pad(sink, "sink");
        m_id = gst_pad_add_probe(m_pad,
                                 GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                                 &SinkWatch::OnData, this, nullptr);
    }
    ~SinkWatch() {
        gst_pad_remove_probe(m_pad, m_id);
        gst_object_unref(m_pad);
    }
    void Arm() {
        m_arrived = false;
        m_flushed = false;
    }
    // Waits for the first frame after the flush; its arrival time.
    bool Wait(Clock::time_point* at, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!m_arrived.load()) {
            if (Clock::now() > deadline)
                return false;
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        *at = m_at;
        return true;
    }
    int frames() const { return m_frames.load(); }

private:
    static GstPadProbeReturn OnData(GstPad*, GstPadProbeInfo* info, gpointer self) {
        auto* watch = static_cast<SinkWatch*>(self);
        if (info->type & GST_PAD_PROBE_TYPE_EVENT_FLUSH) {
            if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_STOP)
                watch->m_flushed = true;
            return GST_PAD_PROBE_OK;
        }
        watch->m_frames.fetch_add(1);
        if (watch->m_flushed.load() && !watch->m_arrived.load()) {
            watch->m_at = Clock::now();
            watch->m_arrived = true;
        }
        return GST_PAD_PROBE_OK;
    }
    GstPad* m_pad = nullptr;
    gulong m_id = 0;
    std::atomic<bool> m_flushed{false};
    std::atomic<bool> m_arrived{false};
    std::atomic<int> m_frames{0};
    Clock::time_point m_at;
};

// The reference: playbin as a minimal program uses it, drawing with the same sink into a
// window of the same size, and decoding with gst-libav: the engine's own decoder, known to
// this process, stands aside while playbin picks its elements.
class MinimalPlaybin {
public:
    MinimalPlaybin(const std::string& uri, QWidget* window) {
        GstPluginFeature* ours = gst_registry_lookup_feature(gst_registry_get(), kVideoDecoderFactory);
        const guint rank = ours ? gst_plugin_feature_get_rank(ours) : 0;
        if (ours)
            gst_plugin_feature_set_rank(ours, GST_RANK_NONE);
        Build(uri, window);
        if (ours) {
            gst_plugin_feature_set_rank(ours, rank);
            gst_object_unref(ours);
        }
    }
    ~MinimalPlaybin() {
        gst_element_set_state(m_playbin, GST_STATE_NULL);
        gst_object_unref(m_sink);
        gst_object_unref(m_playbin);
    }
    void Seek(std::int64_t ms, bool accurate) {
        const auto flags = GstSeekFlags(
            GST_SEEK_FLAG_FLUSH |
            (accurate ? GST_SEEK_FLAG_ACCURATE : GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_BEFORE));
        gst_element_seek_simple(m_playbin, GST_FORMAT_TIME, flags, ms * GST_MSECOND);
    }
    void Settle() { gst_element_get_state(m_playbin, nullptr, nullptr, 5 * GST_SECOND); }
    GstElement* Sink() const { return m_sink; }

private:
    void Build(const std::string& uri, QWidget* window) {
        m_playbin = gst_element_factory_make("playbin", nullptr);
        m_sink = gst_element_factory_make("ximagesink", nullptr);
        gst_object_ref(m_sink);
        gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(m_sink),
                                            static_cast<guintptr>(window->winId()));
        g_object_set(m_playbin, "uri", uri.c_str(), "video-sink", m_sink, "audio-sink",
                     gst_element_factory_make("autoaudiosink", nullptr), nullptr);
        gst_element_set_state(m_playbin, GST_STATE_PAUSED);
        gst_element_get_state(m_playbin, nullptr, nullptr, 10 * GST_SECOND);
    }
    GstElement* m_playbin = nullptr;
    GstElement* m_sink = nullptr;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s seeks|drag|step FILE [N]\n", argv[0]);
        return 2;
    }
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    const std::string file = argv[2];
    const int count = argc > 3 ? std::atoi(argv[3]) : 50;
    QWidget owner;
    owner.resize(640, 480);
    owner.show();
    Pump(std::chrono::milliseconds(200));
    const VideoPlace place{30, 60, 580, 360};

    if (mode == "step") {
        auto player = CreateGstMoviePlayer(std::make_shared<StderrReporter>());
        if (!player->OpenMovie(file, AsWindowHandle(&owner), {30, 60, 610, 420}))
            return 1;
        player->SetPosition(static_cast<std::int32_t>(player->GetDuration() / 3));
        player->IsPlaying();
        for (bool forward : {true, false}) {
            for (int i = 0; i < count; ++i) {
                const auto start = Clock::now();
                const bool ok = forward ? player->StepForward() : player->StepBackward();
                std::printf("%s_ms %.2f\n%s_ok %d\n", forward ? "forward" : "back", Ms(Clock::now() - start),
                            forward ? "forward" : "back", ok);
            }
        }
        player->CloseMovie();
        return 0;
    }

    auto session = GstSession::Create();
    if (!session || session->Open(ToFileUri(file), &ChooseStream) != MediaError::None)
        return 1;
    session->SetVideoOwner(&owner);
    session->PlaceVideo(place);
    session->ShowVideo(true);
    PlayState state;
    session->GetState(5000, &state);
    std::int64_t duration = 0;
    session->GetDuration(&duration);
    SinkWatch ours(session->VideoSink().get());

    if (mode == "drag") {
        // The slider counts whole seconds: a drag across it in one second asks for every
        // second of the movie, one every 1000 / seconds ms.
        const int steps = static_cast<int>(duration / 1000);
        const int before = ours.frames();
        const auto start = Clock::now();
        for (int second = 0; second <= steps; ++second) {
            session->Seek(second * 1000, SeekMode::KeyFrame);
            const auto next = start + std::chrono::microseconds(1000000LL * (second + 1) / (steps + 1));
            while (Clock::now() < next) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        std::printf("drag_ms %.1f\nseeks %d\npictures %d\n", Ms(Clock::now() - start), steps + 1,
                    ours.frames() - before);
        return 0;
    }

    QWidget other;
    other.setGeometry(0, 0, place.width, place.height);
    other.show();
    MinimalPlaybin reference(ToFileUri(file), &other);
    SinkWatch theirs(reference.Sink());
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::int64_t> where(0, duration - 1000);
    for (int i = 0; i < count; ++i) {
        const std::int64_t at = where(random);
        for (bool accurate : {false, true}) {
            // Each goes first every other time, so the machine's other work falls on both.
            for (int turn = 0; turn < 2; ++turn) {
                const bool engine = (turn == 0) == (i % 2 == 0);
                SinkWatch& watch = engine ? ours : theirs;
                watch.Arm();
                const auto start = Clock::now();
                if (engine)
                    session->Seek(at, accurate ? SeekMode::Accurate : SeekMode::KeyFrame);
                else
                    reference.Seek(at, accurate);
                Clock::time_point arrived;
                const bool seen = watch.Wait(&arrived, std::chrono::seconds(10));
                std::printf("%s_%s_ms %.2f\n", engine ? "rovana" : "playbin", accurate ? "accurate" : "key",
                            seen ? Ms(arrived - start) : -1.0);
                if (engine)
                    session->GetState(5000, &state);
                else
                    reference.Settle();
            }
        }
    }
    return 0;
}
