// The engine driven the way the main window drives it, for the side-by-side benchmark
// against gst-play-1.0 (compare-with-gst-play.sh). One measurement per run:
//   first-frame FILE        time from OpenMovie to the first frame on screen
//   play FILE SECONDS       plays for a while; the script reads the CPU time from outside
//   cycles FILE COUNT       opens and closes COUNT times; resident set after 10 and after COUNT
// Output is "key value" lines.
#include "DesktopMoviePlayer.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gst/gst.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

GST_DEBUG_CATEGORY_STATIC(rovana_bench);
#define GST_CAT_DEFAULT rovana_bench

namespace {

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

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s first-frame|play|cycles FILE [N]\n", argv[0]);
        return 2;
    }
    gst_init(&argc, &argv);
    GST_DEBUG_CATEGORY_INIT(rovana_bench, "rovana-bench", 0, "benchmark marks");
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    const std::string file = argv[2];
    const int count = argc > 3 ? std::atoi(argv[3]) : 10;

    QWidget owner;
    owner.resize(1280, 800);
    owner.show();
    Pump(std::chrono::milliseconds(200));
    const VideoRect rect{0, 0, 1280, 720};
    int status = 0;
    {
        auto player = CreateDesktopMoviePlayer();
        if (mode == "first-frame") {
            GST_INFO("open-start");
            const auto start = std::chrono::steady_clock::now();
            const bool opened = player->OpenMovie(file, AsWindowHandle(&owner), rect);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
