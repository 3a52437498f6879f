// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Dropping a card's worth of movies on the real player window: the drop event with its URL
// list, each path checked against the playlist and listed, the rows laid out. The time per
// file must not grow with the number of files (1,000 against 10,000).
#include "app/PlayerAssembly.h"
#include "app/playlist/view/PlayListCtrl.h"
#include "app/window/RovanaDlg.h"
#include "map/WebBrowser2.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of count small files named as a camera names its clips, made once per count.
class Card {
public:
    explicit Card(int count) {
        std::string pattern = (fs::temp_directory_path() / "rovana-drop-bench.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
        for (int i = 0; i < count; ++i) {
            const fs::path file = m_folder / ("AMBA" + std::to_string(100000 + i) + ".MOV");
            std::ofstream(file) << "x";
            m_urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
        }
    }
    ~Card() {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    const QList<QUrl>& urls() const { return m_urls; }

private:
    fs::path m_folder;
    QList<QUrl> m_urls;
};

CRovanaDlg& Window() {
    static CRovanaDlg* window = [] {
        CRovanaDlg* dialog = &(new CPlayerAssembly)->Window();
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }();
    return *window;
}

void Drop(CRovanaDlg& window, const QMimeData& data) {
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &drop);
}

void SetPerFile(benchmark::State& state, int count) {
    state.counters["per_file"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void BM_DropFilesOnTheWindow(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Card card(count);
    CRovanaDlg& window = Window();
    for (auto _ : state) {
        state.PauseTiming();
        window.PlayList().RemoveAll();
        QCoreApplication::processEvents();
        QMimeData data; // as a file manager hands it over: the URL list as text
        data.setUrls(card.urls());
        state.ResumeTiming();

        Drop(window, data);
        QCoreApplication::processEvents(); // the list lays its rows out and paints

        state.PauseTiming();
        if (window.PlayList().GetCount() != count)
            state.SkipWithError("not every dropped file was listed");
        state.ResumeTiming();
    }
    SetPerFile(state, count);
}
BENCHMARK(BM_DropFilesOnTheWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files dropped again: each one is found listed already, and nothing is added.
void BM_DropListedFilesAgain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Card card(count);
    CRovanaDlg& window = Window();
    window.PlayList().RemoveAll();
    QMimeData data;
    data.setUrls(card.urls());
    Drop(window, data);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Drop(window, data);
        QCoreApplication::processEvents();
    }
    if (window.PlayList().GetCount() != count)
        state.SkipWithError("a file was listed twice");
    SetPerFile(state, count);
}
BENCHMARK(BM_DropListedFilesAgain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
