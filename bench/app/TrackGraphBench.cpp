// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Track Chart with a day of fixes (86,400, one a second, speed and altitude) in a plot
// 1,000 pixels wide: drawing it whole, and a play tick's cursor move.
#include "app/trackgraph/TrackPlot.h"

#include <QApplication>
#include <QPaintEvent>

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int kFixes = 86400;
constexpr int kClips = 24;

std::shared_ptr<const Trip> DayTrip() {
    auto trip = std::make_shared<Trip>();
    const int perClip = kFixes / kClips;
    for (int c = 0; c < kClips; ++c) {
        TripClip clip;
        clip.playListIndex = c;
        clip.track = std::make_shared<CGpsTrack>();
        for (int i = 0; i < perClip; ++i) {
            const double t = c * perClip + i;
            clip.seconds.push_back(t);
            clip.speedKmh.push_back(50 + 40 * std::sin(t / 300) + 5 * std::sin(t / 7));
            clip.altitudeM.push_back(200 + 100 * std::sin(t / 5000));
        }
        trip->clips.push_back(std::move(clip));
    }
    trip->currentClip = 0;
    return trip;
}

// Counts the pixels each paint of the plot covers.
class PaintCounter : public QObject {
public:
    long long pixels = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(r.width()) * r.height();
            ++paints;
        }
        return false;
    }
};

struct ShownPlot {
    CTrackPlot plot;
    PaintCounter counter;
    ShownPlot() {
        // 48 + 1,000 + 48 pixels: a plot area 1,000 wide.
        plot.resize(1096, 240);
        plot.SetTrip(DayTrip());
        plot.SetSpeedLimit(80);
        plot.show();
        QApplication::processEvents();
        plot.installEventFilter(&counter);
    }
};

void BM_DrawDayOfFixes(benchmark::State& state) {
    ShownPlot shown;
    const std::shared_ptr<const Trip> trip = DayTrip();
    for (auto _ : state) {
        shown.plot.SetTrip(trip); // everything drawn again: the columns and the plot
        shown.plot.repaint();
    }
    state.counters["px_per_paint"] = double(shown.counter.pixels) / std::max(1, shown.counter.paints);
}
BENCHMARK(BM_DrawDayOfFixes)->Unit(benchmark::kMillisecond);

void BM_CursorMoveOnTick(benchmark::State& state) {
    ShownPlot shown;
    // Each tick a column further on: every move repaints (the worst case; a tick that stays
    // in its column repaints nothing).
    const double perColumn = double(kFixes) / 1000;
    double t = 0;
    for (auto _ : state) {
        t = std::fmod(t + perColumn, kFixes);
        shown.plot.SetCursorTime(t);
        QApplication::sendPostedEvents(&shown.plot, QEvent::UpdateRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QApplication::processEvents();
    }
    state.counters["px_per_paint"] = double(shown.counter.pixels) / std::max(1, shown.counter.paints);
    state.counters["paints"] = shown.counter.paints;
}
BENCHMARK(BM_CursorMoveOnTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
