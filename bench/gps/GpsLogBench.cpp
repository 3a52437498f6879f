// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// LoadGpsLog against the limit of reading the same file and counting its line feeds,
// side by side on logs of 180, 86,400 and 2,000,000 lines (in the page cache).
#include "gps/GpsLog.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// A log like the camera's: one fix a second along a road, with the odd line before the fix.
const std::string& LogFile(int lines) {
    static std::map<int, std::string> files;
    auto found = files.find(lines);
    if (found != files.end())
        return found->second;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("rovana-bench-" + std::to_string(lines) + ".txt"))
            .string();
    std::ofstream out(path, std::ios::binary);
    char line[128];
    for (int i = 0; i < lines; ++i) {
        const int t = 36000 + i;
        const double lat = i < 5 ? 0.0 : 22.533333 + i * 0.000011;
        const double lon = i < 5 ? 0.0 : 114.050000 + i * 0.000013;
        const int n =
            std::snprintf(line, sizeof line, "%02d.%02d.%02d %2d:%02d:%02d A %.6f,N,%.6f,E,%d.%d,%d\r\n",
                          1 + i / 86400 % 28, 2, 15, t / 3600 % 24, t / 60 % 60, t % 60, lat, lon, i % 120,
                          i % 10, i % 360);
        out.write(line, n);
    }
    return files.emplace(lines, path).first->second;
}

void BM_LoadGpsLog(benchmark::State& state) {
    const std::string& path = LogFile(int(state.range(0)));
    CGpsTrack track;
    for (auto _ : state) {
        LoadGpsLog(track, path);
        benchmark::DoNotOptimize(track.count);
    }
    if (track.count != state.range(0))
        state.SkipWithError("wrong record count");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}

// The limit: one read of the whole file and a memchr walk over its line feeds.
void BM_ReadAndCountLines(benchmark::State& state) {
    const std::string& path = LogFile(int(state.range(0)));
    const std::size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::unique_ptr<char[]> text(new char[size + 1]);
        const std::size_t got = std::fread(text.get(), 1, size, file);
        std::fclose(file);
        std::size_t lines = 0;
        for (const char* p = text.get();
             (p = static_cast<const char*>(std::memchr(p, '\n', got - (p - text.get())))); ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

BENCHMARK(BM_ReadAndCountLines)->Arg(180)->Arg(86400)->Arg(2000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGpsLog)->Arg(180)->Arg(86400)->Arg(2000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
