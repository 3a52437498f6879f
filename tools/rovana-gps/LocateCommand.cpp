// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/GpsLog.h"
#include "gps/GpsSource.h"
#include "tools/rovana-gps/Commands.h"
#include "tools/rovana-gps/TrackInput.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int LocateCommand(const char* moviePath) {
    if (*moviePath == '\0') {
        std::fputs("rovana-gps: locate needs a movie's path\n", stderr);
        return 1;
    }
    // The camera's folders are found from the movie's own path: a relative one would
    // lose the folders above the current one.
    std::error_code ec;
    const std::filesystem::path movie = std::filesystem::absolute(moviePath, ec).lexically_normal();
    if (ec) {
        Complain(moviePath, ec.message());
        return 1;
    }
    CGpsTrack track;
    const GpsSource source = LoadMovieGps(track, movie.string());
    const std::string log = LocateGpsLog(movie.string());
    if (source.kind == GpsSourceKind::kNone && !source.problem.empty()) {
        // The track is there but cannot be read ("encrypted GPS", a GPX file's broken line).
        Complain(source.path.c_str(), source.problem);
        return 1;
    }
    if (source.kind == GpsSourceKind::kNone && log == movie.string()) {
        // A name without the camera's extensions keeps it as the log's: the movie is no log.
        std::fprintf(stderr, "rovana-gps: no GPS found in %s\n", movie.c_str());
        return 1;
    }
    if (source.kind == GpsSourceKind::kNone || source.kind == GpsSourceKind::kTextLog)
        std::printf("%s\n", log.c_str());
    else
        std::printf("%s\t%s\n", source.path.c_str(), GpsSourceName(source.kind));
    return 0;
}
