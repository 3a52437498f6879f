// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A card of 300 two-channel recordings opened into the playlist: the channels grouped and
// the 300 items added. Once with the camera's clock in the names, once with front and
// rear folders whose movies' start times come from their headers (600 small movies on
// disk, each with a large media box that the reader must skip, not read).
#include "app/playlist/CameraChannels.h"
#include "app/playlist/MovieCreationTime.h"
#include "app/playlist/PlayList.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRecordings = 300;

std::string Clock(int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "20240601_%02d%02d00", 8 + minute / 60, minute % 60);
    return text;
}

void AddCard(benchmark::State& state, const std::vector<std::string>& paths,
             const MovieStartReader& readStart) {
    for (auto _ : state) {
        CPlayList list;
        for (const Recording& recording : GroupCameraChannels(paths, readStart)) {
            list.AddRecording(recording);
        }
        if (list.GetCount() != kRecordings) {
            state.SkipWithError("the channels were not grouped");
        }
    }
}

void BM_NamesWithTheClock(benchmark::State& state) {
    std::vector<std::string> paths;
    for (int i = 0; i < kRecordings; ++i) {
        paths.push_back("/media/card/DCIM/Movie/" + Clock(i) + "_" + std::to_string(1000 + i) + "F.MP4");
        paths.push_back("/media/card/DCIM/Movie/" + Clock(i) + "_" + std::to_string(1000 + i) + "R.MP4");
    }
    AddCard(state, paths, ReadMovieCreationTime);
}
BENCHMARK(BM_NamesWithTheClock)->Unit(benchmark::kMillisecond);

void BigEndian32(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>(value >> shift & 0xFF));
    }
}

// ftyp, an mdat of 64 MiB (a hole in the file) and moov with its mvhd at the end, as a
// camera writes them.
void WriteMovie(const std::filesystem::path& path, std::uint32_t created) {
    std::string head;
    BigEndian32(head, 16);
    head += "ftypisom";
    BigEndian32(head, 0);
    BigEndian32(head, 8 + (64u << 20));
    head += "mdat";
    std::string moov;
    BigEndian32(moov, 8 + 8 + 100);
    moov += "moov";
    BigEndian32(moov, 8 + 100);
    moov += "mvhd";
    std::string mvhd(100, '\0');
    for (int i = 0; i < 4; ++i) {
        mvhd[4 + i] = static_cast<char>(created >> (24 - 8 * i) & 0xFF);
    }
    moov += mvhd;
    std::ofstream out(path, std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.seekp(static_cast<std::streamoff>(head.size() + (64u << 20)));
    out.write(moov.data(), static_cast<std::streamsize>(moov.size()));
}

void BM_FoldersTimedByTheMovies(benchmark::State& state) {
    char pattern[] = "/tmp/rovana-card.XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path card = pattern;
    std::vector<std::string> paths;
    for (const char* folder : {"Front", "Rear"}) {
        std::filesystem::create_directories(card / folder);
        for (int i = 0; i < kRecordings; ++i) {
            const std::filesystem::path movie = card / folder / ("MOV" + std::to_string(1000 + i) + ".MP4");
            WriteMovie(movie, 3800000000u + i * 60 + (folder[0] == 'R' ? 2 : 0));
            paths.push_back(movie.string());
        }
    }
    AddCard(state, paths, ReadMovieCreationTime);
    std::filesystem::remove_all(card);
}
BENCHMARK(BM_FoldersTimedByTheMovies)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
