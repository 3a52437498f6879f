// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// WriteMapPage for a day of fixes (86,400 records) against writing as many bytes with
// one fwrite, side by side.
#include "map/MapPage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kRecords = 86400;

// Built once on first call: fix i lies on a straight line, so the last (i = 86,399) sits near
// latitude 23.509642.
const CGpsTrack& DayTrack() {
    static CGpsTrack track = [] {
        CGpsTrack t;
        t.capacity = kRecords + kSpareRecords;
        // calloc zeroes every field the loop leaves unset, including the kSpareRecords slots past
        // the fixes.
        t.records.reset(static_cast<GpsRecord*>(std::calloc(t.capacity, sizeof(GpsRecord))));
        for (int i = 0; i < kRecords; ++i) {
            t.records[i].latitude = 22.533333 + i * 0.0000113;
            t.records[i].longitude = 114.050000 + i * 0.0000127;
        }
        // Set only after the loop, so count never covers an unfilled record.
        t.count = kRecords;
        return t;
    }();
    return track;
}

// Both benchmarks write this one temporary file, each overwriting it.
const std::string& PagePath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / "rovana-bench-page.html").string();
    return path;
}

void BM_WriteMapPage(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteMapPage(DayTrack(), PagePath()));
    // Throughput uses the size of the file WriteMapPage left behind.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(PagePath())));
}

void BM_FwriteSameBytes(benchmark::State& state) {
    // Built outside the timed loop, so only fopen, fwrite and fclose are timed for a page-sized
    // run of bytes.
    const std::string bytes(BuildMapPage(DayTrack()).size(), 'x');
    for (auto _ : state) {
        std::FILE* file = std::fopen(PagePath().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK(BM_FwriteSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMapPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
