// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/export/TrackExport.h"
#include "tools/rovana-gps/Commands.h"
#include "tools/rovana-gps/TrackInput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kExportUsage =
    "usage: rovana-gps export [--format gpx|geojson|kml|csv] [-o OUT] MOVIE|LOG...\n";

// What was not understood, then the usage of export.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "rovana-gps: %s\n%s", problem.c_str(), kExportUsage);
    return 2;
}

std::string UnknownFormat(std::string_view name) {
    return "export: unknown format '" + std::string(name) + "': the format is one of gpx, geojson, kml, csv";
}

bool IsFile(const char* path, const struct stat& file) {
    struct stat info {};
    return ::stat(path, &info) == 0 && info.st_dev == file.st_dev && info.st_ino == file.st_ino;
}

// The name a clip goes by in the export: its file name.
std::string PartName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The text log holds (0, 0) until the receiver has a fix: a log of only that has no GPS.
bool HasPosition(const CGpsTrack& track) {
    for (int i = 0; i < track.count; ++i)
        if (track.records[i].latitude != 0 || track.records[i].longitude != 0)
            return true;
    return false;
}

// Gives back a loaded track's spare records: a day's trip keeps a thousand tracks at once,
// and their spares would cost more memory, and more time to clear, than all the fixes.
void DropSpareRecords(CGpsTrack& track) {
    if (track.count <= 0 || !track.records)
        return;
    const std::size_t bytes = std::size_t(track.count) * sizeof(GpsRecord);
    if (void* kept = std::realloc(track.records.get(), bytes)) {
        (void)track.records.release();
        track.records.reset(static_cast<GpsRecord*>(kept));
        track.capacity = std::size_t(track.count);
    }
}

} // namespace

int ExportCommand(int argc, char* argv[]) {
    ExportFormat format = ExportFormat::Gpx;
    bool formatNamed = false;
    const char* outPath = nullptr;
    std::vector<const char*> inputs;
    bool options = true;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--format" || arg == "-f")) {
            if (++i == argc)
                return Usage("export: " + std::string(arg) + " needs a format: gpx, geojson, kml or csv");
            if (!ParseExportFormat(argv[i], format))
                return Usage(UnknownFormat(argv[i]));
            formatNamed = true;
        } else if (options && arg.starts_with("--format=")) {
            if (!ParseExportFormat(std::string(arg.substr(9)), format))
                return Usage(UnknownFormat(arg.substr(9)));
            formatNamed = true;
        } else if (options && arg == "-o") {
            if (++i == argc || *argv[i] == '\0')
                return Usage("export: -o needs a file name");
            outPath = argv[i];
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option '" + std::string(arg) + "'");
        } else {
            inputs.push_back(argv[i]);
        }
    }
    if (inputs.empty())
        return Usage("export: no movie or log given");
    struct stat out {};
    if (outPath && ::stat(outPath, &out) == 0)
        for (const char* input : inputs)
            if (IsFile(input, out)) {
                Complain(outPath, "that is one of the inputs; the export would replace it");
                return 1;
            }

    // A file named track.csv is meant to hold CSV: GPX under that name would fool whatever
    // opens it by its name.
    if (outPath && !formatNamed && !ExportFormatOfPath(outPath, format))
        return Usage("export: cannot tell the format from the name '" + std::string(outPath) +
                     "': end it in .gpx, .geojson, .kml or .csv, or give --format");

    // Tracks are kept whole until the end: one trip's fixes are a few megabytes.
    std::vector<std::unique_ptr<CGpsTrack>> tracks;
    std::vector<ExportPart> parts;
    bool unreadable = false;
    for (const char* input : inputs) {
        auto track = std::make_unique<CGpsTrack>();
        GpsSource source;
        // A file that cannot be read fails the export (after every input has had its say):
        // a trip written without one of its clips would pass for the whole drive.
        if (!LoadTrackInput(*track, input, source)) {
            unreadable = true;
            continue;
        }
        if (!HasPosition(*track)) {
            std::fprintf(stderr, "rovana-gps: no GPS found in %s\n", input);
            continue;
        }
        DropSpareRecords(*track);
        parts.push_back({PartName(input), track.get()});
        tracks.push_back(std::move(track));
    }
    if (unreadable || parts.empty())
        return 1;

    if (outPath) {
        std::string error;
        if (!WriteTrackExport(parts, format, outPath, error)) {
            Complain(outPath, "cannot write the export: " + error);
            return 1;
        }
        return 0;
    }
    const std::string text = TrackExportText(parts, format);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "rovana-gps: writing the export: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
