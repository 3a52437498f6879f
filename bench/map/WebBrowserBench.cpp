// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser under a real X server with the program's own map host: from Navigate until
// the page is ready (ReadyState 4 and, asked at once, the track's line drawn) for map pages
// of 180, 3,600 and 86,400 fixes, each load interleaved with the load of an empty page so
// that both see the same machine (counter x_empty: map page time / empty page time;
// basemap_ms: until the offline world map is drawn too); and the round trip of one moveTo
// call on a loaded page (counter of_tick_pct: its share of the 500 ms tick, in percent).
#include "map/MapPage.h"
#include "map/ScriptCall.h"
#include "map/WebBrowser2.h"
#include "tests/map/TrackOfFixes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* g_dir = nullptr;
CWebBrowser2* g_browser = nullptr;

std::string PathOf(const QString& name) {
    return g_dir->filePath(name).toStdString();
}

std::string WritePage(int records) {
    const CGpsTrack track = TrackAlongLine(records, 22.533333, 114.050000, 0.0000113, 0.0000127);
    const std::string path = PathOf(QStringLiteral("map-%1.html").arg(records));
    if (!WriteMapPage(track, path))
        std::abort();
    return path;
}

const std::string& EmptyPage() {
    static const std::string path = [] {
        const std::string p = PathOf(QStringLiteral("empty.html"));
        std::FILE* file = std::fopen(p.c_str(), "wb");
        std::fputs("<html><head></head><body></body></html>\n", file);
        std::fclose(file);
        return p;
    }();
    return path;
}

bool ScriptSays(const char* expression) {
    QVariant result;
    return CallScriptFunction("eval", expression, &result, *g_browser) && result.toBool();
}

// Seconds from Navigate until the page can take script calls and `drawn` holds.
double LoadSeconds(const std::string& page, const char* drawn = "true") {
    QEventLoop loop;
    const auto connection =
        QObject::connect(g_browser, &CWebBrowser2::readyStateChanged, &loop, [&](long state) {
            if (state == CWebBrowser2::kComplete)
                loop.quit();
        });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    g_browser->Navigate(page);
    if (g_browser->GetReadyState() != CWebBrowser2::kComplete)
        loop.exec();
    QObject::disconnect(connection);
    if (g_browser->GetReadyState() != CWebBrowser2::kComplete || !ScriptSays(drawn))
        std::abort();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The track's line is an SVG path with its points in it.
constexpr char kTrackDrawn[] = "!!document.querySelector('.leaflet-overlay-pane path[d]')";

// Milliseconds from now until the world map under the track is drawn too.
double BasemapMs(QElapsedTimer& sinceNavigate) {
    while (!ScriptSays("document.getElementById('map_canvas').getAttribute('data-basemap') === 'drawn'")) {
        if (sinceNavigate.elapsed() > 30000)
            std::abort();
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return double(sinceNavigate.nsecsElapsed()) / 1e6;
}

void BM_LoadMapPage(benchmark::State& state) {
    const std::string page = WritePage(int(state.range(0)));
    LoadSeconds(page, kTrackDrawn); // warm the file cache and the renderer
    double mapTotal = 0, emptyTotal = 0, basemapTotal = 0;
    for (auto _ : state) {
        emptyTotal += LoadSeconds(EmptyPage());
        QElapsedTimer sinceNavigate;
        sinceNavigate.start();
        const double seconds = LoadSeconds(page, kTrackDrawn);
        mapTotal += seconds;
        state.SetIterationTime(seconds);
        state.PauseTiming();
        basemapTotal += BasemapMs(sinceNavigate);
        state.ResumeTiming();
    }
    state.counters["empty_ms"] = 1000 * emptyTotal / double(state.iterations());
    state.counters["x_empty"] = mapTotal / emptyTotal;
    state.counters["basemap_ms"] = basemapTotal / double(state.iterations());
}

void BM_MoveTo(benchmark::State& state) {
    LoadSeconds(WritePage(int(state.range(0))), kTrackDrawn);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        if (!CallScriptFunction("moveTo", "22.533333", "114.050000", nullptr, *g_browser))
            state.SkipWithError("moveTo was not called");
    const double secondsPerCall = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
    state.counters["of_tick_pct"] = 100 * secondsPerCall / 0.5;
}

BENCHMARK(BM_LoadMapPage)
    ->Arg(180)
    ->Arg(3600)
    ->Arg(86400)
    ->Iterations(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveTo)->Arg(3600)->Arg(86400)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // No online tiles: the pages load as they do with no network.
    qputenv("ROVANA_ONLINE_TILES", "0");
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    CWebBrowser2 browser;
    browser.SetSilent(true);
    browser.resize(320, 350);
    browser.show();
    g_dir = &dir;
    g_browser = &browser;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
