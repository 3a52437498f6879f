// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driven the way the main window drives it, for the side-by-side benchmark
// against gst-play-1.0 and gst-discoverer-1.0 (compare-with-gst-play.py). One measurement
// per run:
//   first-frame FILE        time from OpenMovie to the first frame on screen
//   play FILE SECONDS       plays for a while; the script reads the CPU time from outside
//   play-to-end FILE        plays to the end, polling for it every 500 ms as the window does
//   open-and-discover FILE COUNT
//                           COUNT times in turn: the time of an OpenMovie (then closed), and
//                           of a verdict on the same file by GStreamer's discoverer (the
//                           library call gst-discoverer-1.0 makes), timed the same way
//   cycles FILE COUNT       opens and closes COUNT times; resident set after 10 and after COUNT
// The video area is 1920x1080 unless ROVANA_BENCH_RECT=WxH says otherwise. Output is
// "key value" lines.
#include "media/gst/GstBackend.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

GST_DEBUG_CATEGORY_STATIC(rovana_bench);
#define GST_CAT_DEFAULT rovana_bench

namespace {

// A measurement run has nobody to click a message box away: failures go to stderr.
class StderrReporter final : public IPlayerErrorReporter {
public:
    bool IsChineseLocale() const override { return false; }
    void ShowError(const std::string& caption, const std::string& text) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
};

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Runs the event loop as the main window would, idle between events.
void Pump(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// What gst-discoverer-1.0 does with a file, in this process: the library call the command
// makes. Making the discoverer counts towards its first verdict, as the engine's first open
// includes its first graph.
class Discoverer {
public:
    Discoverer() {
        const auto start = std::chrono::steady_clock::now();
        GError* error = nullptr;
        m_discoverer = gst_discoverer_new(10 * GST_SECOND, &error);
        g_clear_error(&error);
        m_makingMs = MillisecondsSince(start);
    }
    ~Discoverer() {
        if (m_discoverer)
            g_object_unref(m_discoverer);
    }
    // The time to its verdict on the file, in milliseconds; negative when it has none.
    double Verdict(const std::string& file) {
        if (!m_discoverer)
            return -1;
        gchar* uri = gst_filename_to_uri(file.c_str(), nullptr);
        GError* error = nullptr;
        const auto start = std::chrono::steady_clock::now();
        GstDiscovererInfo* info = gst_discoverer_discover_uri(m_discoverer, uri, &error);
        const double ms = MillisecondsSince(start) + std::exchange(m_makingMs, 0.0);
        if (info)
            gst_discoverer_info_unref(info);
        g_clear_error(&error);
        g_free(uri);
        return ms;
    }

private:
    GstDiscoverer* m_discoverer = nullptr;
    double m_makingMs = 0;
};

VideoRect BenchRect() {
    int width = 1920;
    int height = 1080;
    if (const char* size = std::getenv("ROVANA_BENCH_RECT"))
        std::sscanf(size, "%dx%d", &width, &height);
    return {0, 0, width, height};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s first-frame|play|play-to-end|open-and-discover|cycles FILE [N]\n",
                     argv[0]);
        return 2;
    }
    gst_init(&argc, &argv);
    GST_DEBUG_CATEGORY_INIT(rovana_bench, "rovana-bench", 0, "benchmark marks");
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    const std::string file = argv[2];
    const int count = argc > 3 ? std::atoi(argv[3]) : 10;

    const VideoRect rect = BenchRect();
    QWidget owner;
    owner.resize(rect.right, rect.bottom);
    owner.show();
    Pump(std::chrono::milliseconds(200));
    int status = 0;
    {
        auto player = CreateGstMoviePlayer(std::make_shared<StderrReporter>());
        if (mode == "first-frame") {
            GST_INFO("open-start");
            const auto start = std::chrono::steady_clock::now();
            const bool opened = player->OpenMovie(file, AsWindowHandle(&owner), rect);
            const double ms = MillisecondsSince(start);
            player->Play();
            Pump(std::chrono::milliseconds(500));
            std::printf("opened %d\nopen_ms %.1f\n", opened, ms);
            status = opened ? 0 : 1;
        } else if (mode == "play") {
            const bool opened = player->OpenMovie(file, AsWindowHandle(&owner), rect);
            player->Play();
            std::printf("opened %d\n", opened);
            std::fflush(stdout);
            Pump(std::chrono::seconds(count));
            status = opened ? 0 : 1;
        } else if (mode == "play-to-end") {
            const bool opened = player->OpenMovie(file, AsWindowHandle(&owner), rect);
            const std::int64_t duration = player->GetDuration();
            const auto start = std::chrono::steady_clock::now();
            player->Play();
            QEventLoop loop;
            QTimer tick;
            bool ended = false;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                ended = player->CheckMovieEnd();
                if (ended || MillisecondsSince(start) > static_cast<double>(duration) + 30000)
                    loop.quit();
            });
            tick.start(500);
            if (opened)
                loop.exec();
            std::printf("opened %d\nended %d\nplayed_ms %.0f\n", opened, ended, MillisecondsSince(start));
            status = opened && ended ? 0 : 1;
        } else if (mode == "open-and-discover") {
            // Turn about, each going first every other time (the discoverer the first time,
            // loading the plugins both use), so whatever else the machine does falls on both
            // alike.
            Discoverer discoverer;
            for (int i = 0; i < count; ++i) {
                double discoverMs = i % 2 == 0 ? discoverer.Verdict(file) : 0.0;
                const auto start = std::chrono::steady_clock::now();
                const bool opened = player->OpenMovie(file, AsWindowHandle(&owner), rect);
                const double openMs = MillisecondsSince(start);
                player->CloseMovie();
                if (i % 2 == 1)
                    discoverMs = discoverer.Verdict(file);
                std::printf("open_ms %.2f\nopened %d\ndiscover_ms %.2f\n", openMs, opened, discoverMs);
            }
        } else if (mode == "cycles") {
            long after10 = 0;
            for (int i = 1; i <= count; ++i) {
                if (!player->OpenMovie(file, AsWindowHandle(&owner), rect)) {
                    status = 1;
                    break;
                }
                player->Play();
                player->GetPosition();
                player->Stop();
                player->CloseMovie();
                QCoreApplication::processEvents();
                if (i == 10)
                    after10 = ResidentKiB();
            }
            const long end = ResidentKiB();
            std::printf(
                "rss_after_10_kib %ld\nrss_after_%d_kib %ld\ngrowth_percent %.2f\n", after10, count, end,
                after10 > 0 ? 100.0 * static_cast<double>(end - after10) / static_cast<double>(after10)
                            : 0.0);
        }
        player->CloseMovie();
    }
    QCoreApplication::processEvents();
    // Lets GStreamer's leak tracer (GST_TRACERS=leaks) report what is still alive.
    gst_deinit();
    return status;
}
