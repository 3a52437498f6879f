// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the playlist and removing half of it, in the real Qt list view and in an
// in-memory one. The time per item must not grow with the length of the list.
#include "app/playlist/PlayList.h"
#include "app/playlist/view/PlayListCtrl.h"
#include "tests/app/playlist/FakePlayListView.h"

#include <QApplication>
#include <QItemSelection>

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> MoviePaths(int count) {
    std::vector<std::string> paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        paths.push_back("/media/camera/DCIM/2024_0601/CLIP" + std::to_string(100000 + i) + ".MOV");
    }
    return paths;
}

void SetPerItem(benchmark::State& state, int count) {
    state.counters["per_item"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

// Adds count paths to a list attached to the Qt view, selects every other row (5,000 of
// 10,000 separate rows: the most scattered selection there is) and removes them.
void BM_QtView_AddThenRemoveEveryOther(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> paths = MoviePaths(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<CPlayListCtrl>();
        auto list = std::make_unique<CPlayList>();
        list->Attach(view->Mirror());
        state.ResumeTiming();

        for (const std::string& path : paths) {
            list->AddItem(path);
        }

        state.PauseTiming();
        QItemSelection everyOther;
        for (int row = 0; row < count; row += 2) {
            everyOther.select(view->rows()->index(row, 0), view->rows()->index(row, 2));
        }
        view->selectionModel()->select(everyOther, QItemSelectionModel::Select);
        state.ResumeTiming();

        list->RemoveSelected();
        QCoreApplication::processEvents(); // the view lays its rows out again

        state.PauseTiming();
        if (list->GetCount() != count / 2) {
            state.SkipWithError("wrong number of items left");
        }
        list.reset();
        view.reset();
        state.ResumeTiming();
    }
    SetPerItem(state, count);
}
BENCHMARK(BM_QtView_AddThenRemoveEveryOther)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlainView_AddThenRemoveEveryOther(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> paths = MoviePaths(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_shared<FakePlayListView>();
        auto list = std::make_unique<CPlayList>();
        list->Attach(view);
        state.ResumeTiming();

        for (const std::string& path : paths) {
            list->AddItem(path);
        }
        for (int row = 0; row < count; row += 2) {
            view->rows[row].selected = true;
        }
        list->RemoveSelected();

        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    SetPerItem(state, count);
}
BENCHMARK(BM_PlainView_AddThenRemoveEveryOther)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The view needs no window on screen; without a display it runs on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
