// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trips of a 1,000-clip playlist: a day of one-minute clips in drives of ten.
#include "app/playlist/PlayList.h"
#include "tests/trip/TripLogs.h"
#include "trip/ClipTimeline.h"
#include "trip/Trip.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kClipsPerDrive = 10;

// count one-minute clips; a drive of ten, then half an hour parked.
MemoryLogs DayOfClips(int count, std::vector<std::string>& paths) {
    MemoryLogs logs;
    int t = 6 * 3600;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/card/DCIM/100MEDIA/AMBA%04d.MOV", i + 1);
        paths.push_back(name);
        if (i > 0 && i % kClipsPerDrive == 0)
            t += 1800;
        const int day = 14 + t / 86400, s = t % 86400;
        char date[16], time[16];
        std::snprintf(date, sizeof date, "%02d.05.26", day);
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        logs.logs[name] = CameraLog(date, time, 60);
        t += 60;
    }
    return logs;
}

// Every trip of the playlist from the clips' times, the logs read already.
void BM_TripStartsOfPlayList(benchmark::State& state) {
    std::vector<std::string> paths;
    MemoryLogs logs = DayOfClips(int(state.range(0)), paths);
    CTrackCache cache(logs.Loader());
    std::vector<ClipSpan> spans;
    for (const std::string& path : paths)
        spans.push_back(cache.Span(path));
    for (auto _ : state)
        benchmark::DoNotOptimize(TripStarts(spans));
    state.counters["trips"] = double(TripStarts(spans).size());
}
BENCHMARK(BM_TripStartsOfPlayList)->Arg(1000)->Unit(benchmark::kMillisecond);

// The trip of every movie in turn, as the player works it out when that movie plays:
// the logs read once, then each trip put on its clock with its speeds.
void BM_EveryTripOfPlayList(benchmark::State& state) {
    std::vector<std::string> paths;
    MemoryLogs logs = DayOfClips(int(state.range(0)), paths);
    CTrackCache cache(logs.Loader());
    for (auto _ : state)
        for (int i = 0; i < int(paths.size()); i += kClipsPerDrive)
            benchmark::DoNotOptimize(BuildTrip(paths, i, cache));
}
BENCHMARK(BM_EveryTripOfPlayList)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same from cold: every one of the 1,000 logs parsed (from memory) on the way.
void BM_EveryTripOfPlayListCold(benchmark::State& state) {
    std::vector<std::string> paths;
    MemoryLogs logs = DayOfClips(int(state.range(0)), paths);
    for (auto _ : state) {
        CTrackCache cache(logs.Loader());
        for (int i = 0; i < int(paths.size()); i += kClipsPerDrive)
            benchmark::DoNotOptimize(BuildTrip(paths, i, cache));
    }
}
BENCHMARK(BM_EveryTripOfPlayListCold)->Arg(1000)->Unit(benchmark::kMillisecond);

// One drive of 1,000 clips (no pause all day): the longest trip a playlist can make.
void BM_OneTripOf1000Clips(benchmark::State& state) {
    std::vector<std::string> paths;
    MemoryLogs logs;
    for (int i = 0; i < 1000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/card/DCIM/100MEDIA/AMBA%04d.MOV", i + 1);
        paths.push_back(name);
        const int t = 6 * 3600 + i * 60;
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
        logs.logs[name] = CameraLog("14.05.26", time, 60);
    }
    CTrackCache cache(logs.Loader());
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildTrip(paths, 500, cache));
}
BENCHMARK(BM_OneTripOf1000Clips)->Unit(benchmark::kMillisecond);

// The playlist's paths in order, as the trip is worked out from them when it changes.
void BM_PathsOfPlayList(benchmark::State& state) {
    CPlayList list;
    std::vector<std::string> paths;
    DayOfClips(int(state.range(0)), paths);
    for (const std::string& path : paths)
        list.AddItem(path);
    for (auto _ : state) {
        std::vector<std::string> out;
        out.reserve(paths.size());
        for (int row = 0; row < list.GetCount(); ++row)
            out.emplace_back(list.GetItemPath(row));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PathsOfPlayList)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
