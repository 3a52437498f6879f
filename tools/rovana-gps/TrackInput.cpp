// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/rovana-gps/TrackInput.h"

#include "gps/GpsLog.h"
#include "gps/ts/TransportStream.h"
#include "map/NoTrackPage.h"
#include "mp4/ByteSource.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// An ISO base media file (MP4, MOV) begins with one of these boxes; a transport stream
// (.TS) with its packets' sync bytes.
bool IsMovie(const char* path) {
    const CFileBytes file(path);
    char head[8];
    if (!file.IsOpen() || !file.ReadAt(0, head, sizeof head))
        return false;
    if (TsPacketSize(file) != 0)
        return true;
    const std::string_view type(head + 4, 4);
    return type == "ftyp" || type == "moov" || type == "mdat" || type == "wide" || type == "free" ||
           type == "skip";
}

// A file that is no text (a movie of a kind not known here, or any other binary file) is
// not the camera's log.
bool IsBinary(const char* path) {
    const CFileBytes file(path);
    const std::string head =
        file.IsOpen() ? file.ReadString(0, std::size_t(std::min<std::uint64_t>(file.Size(), kLogHeadBytes)))
                      : std::string();
    return !head.empty() && !LooksLikeLogText(head);
}

bool IsSidecar(const char* path) {
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    if (!dot || (slash && dot < slash))
        return false;
    std::string extension(dot);
    for (char& c : extension)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".nmea" || extension == ".gps" || extension == ".gpx";
}

// The player leaves the track empty for a log it cannot read; here the user wants to know why.
bool LoadLogOrExplain(CGpsTrack& track, const char* path) {
    const GpsLogStatus status = LoadGpsLog(track, path);
    switch (status.outcome) {
    case GpsLogStatus::kLoaded:
        return true;
    case GpsLogStatus::kCannotOpen:
        Complain(path, std::strerror(status.error));
        break;
    case GpsLogStatus::kNotAFile:
        Complain(path, "not a regular file");
        break;
    case GpsLogStatus::kTooLarge:
        Complain(path, "too large: " + std::to_string(status.bytes) + " bytes, the limit is 2 GiB");
        break;
    case GpsLogStatus::kTooManyLines:
        Complain(path, "too many lines: the limit is " + std::to_string(kMaxLogLines));
        break;
    case GpsLogStatus::kOutOfMemory:
        Complain(path, "out of memory");
        break;
    case GpsLogStatus::kNotALog:
        return true; // no track, and so no GPS found, as for a movie without any
    case GpsLogStatus::kReadFailed:
        Complain(path, std::string("reading: ") + std::strerror(status.error));
        break;
    }
    return false;
}

// A file that is broken part of the way (a GPX file that stops being XML at some line) is
// one that cannot be read: a track of only its first part would pass for the whole drive.
bool SayProblem(const GpsSource& source) {
    if (source.problem.empty())
        return true;
    Complain(source.path.c_str(), source.problem);
    return false;
}

} // namespace

void Complain(const char* path, const std::string& reason) {
    std::fprintf(stderr, "rovana-gps: %s: %s\n", path, reason.c_str());
}

bool LoadTrackInput(CGpsTrack& track, const char* path, GpsSource& source) {
    source = {};
    // The camera's logs end in .txt: a day's trip is a thousand of them, not worth a look inside.
    const std::size_t length = std::strlen(path);
    const bool textLog = length > 4 && std::strcmp(path + length - 4, ".txt") == 0;
    if (!textLog && IsMovie(path)) {
        source = LoadMovieGps(track, path);
        return SayProblem(source);
    }
    if (IsSidecar(path)) {
        const CFileBytes file(path);
        if (!file.IsOpen()) {
            Complain(path, "cannot be read as a file");
            return false;
        }
        source = LoadSidecarGps(track, path);
        return SayProblem(source);
    }
    if (!LoadLogOrExplain(track, path))
        return false;
    if (!track.IsEmpty())
        source = {GpsSourceKind::kTextLog, path};
    return true;
}

bool LoadTrackOrSayNone(CGpsTrack& track, const char* path) {
    GpsSource source;
    if (!LoadTrackInput(track, path, source))
        return false;
    // A log whose lines give not a single fix (the camera never saw the sky) has no GPS
    // either; only an empty one stays an empty track.
    const bool noFix = source.kind == GpsSourceKind::kTextLog && !TrackHasPosition(track);
    if (noFix ||
        (source.kind == GpsSourceKind::kNone && (IsSidecar(path) || IsMovie(path) || IsBinary(path)))) {
        std::fprintf(stderr, "rovana-gps: no GPS found in %s\n", path);
        return false;
    }
    return true;
}
