// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one TIMER_PLAY tick of the player window while a movie plays with its map
// page loaded, for bench/app/compare-playback.py.
//   probe_play_tick MOVIE [TICKS]
// Opens MOVIE (its GPS log where the camera keeps it) in the real window, waits for the map
// page, then runs TICKS ticks (default 1000) one after another with the event loop turning
// between them, and prints "ticks N median_ms M worst_ms W records R".
#include "bench/MovieWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: probe_play_tick MOVIE [TICKS]\n");
        return 2;
    }
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 1000;
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    CPlayerAssembly program;
    if (!ShowMovieWithMap(program, argv[1], true)) {
        std::fprintf(stderr, "the movie and its page did not come up\n");
        return 1;
    }
    CRovanaDlg& dialog = program.Window();
    dialog.KillTimer(TIMER_PLAY); // the probe ticks it itself

    std::vector<double> costs;
    QElapsedTimer clock;
    for (int i = 0; i < ticks && program.Player().IsPlaying(); ++i) {
        clock.start();
        dialog.Playback().OnTimer(TIMER_PLAY);
        costs.push_back(clock.nsecsElapsed() / 1e6);
        QTest::qWait(5);
    }
    std::sort(costs.begin(), costs.end());
    std::printf("ticks %zu median_ms %.3f worst_ms %.3f\n", costs.size(), costs[costs.size() / 2],
                costs.back());
    dialog.Playback().OnClose();
    return 0;
}
