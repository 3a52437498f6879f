// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening one movie in the real window until its map page has loaded, for
// bench/gps/compare-map-open.py:
//   probe_map_open MOVIE
// prints "ready SECONDS": seconds from the start of main to the map page of the movie's
// track loaded in the browser.
#include "bench/MovieWindow.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: probe_map_open MOVIE\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    CPlayerAssembly program;
    if (!ShowMovieWithMap(program, argv[1], false)) {
        std::fprintf(stderr, "the map page did not come up\n");
        return 1;
    }
    std::printf("ready %.4f\n", clock.nsecsElapsed() / 1e9);
    program.Window().Playback().OnClose();
    return 0;
}
