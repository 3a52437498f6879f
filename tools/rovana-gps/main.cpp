// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// rovana-gps: what the player would make of a camera's files, for scripts and checks.
#include "base/ProgramVersion.h"
#include "gps/GpsLog.h"
#include "gps/TrackText.h"
#include "map/MapPage.h"
#include "tools/rovana-gps/Commands.h"
#include "tools/rovana-gps/TrackInput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: rovana-gps locate MOVIE\n"
    "       rovana-gps track MOVIE|LOG\n"
    "       rovana-gps page LOG OUT.html\n"
    "       rovana-gps export [--format gpx|geojson|kml|csv] [-o OUT] MOVIE|LOG...\n"
    "\n"
    "  locate  print where MOVIE's track comes from: the path of the camera's GPS log (in\n"
    "          GPS/ two folders above the movie, else beside it; printed even when no\n"
    "          source is there), or the path of another source, a tab and its kind\n"
    "          (freeGPS, gps0, GPMF, Novatek TS, LigoGPS and others inside the movie;\n"
    "          NMEA, .gps NMEA, GPX beside it)\n"
    "  track   print the track read from a movie's sources, a GPS log, an .nmea, .gps or\n"
    "          .gpx file, one record a line, its fields separated by tabs:\n"
    "          dateCode timeSeconds readout channel1 channel2 channel3 longitude latitude\n"
    "          angle2 angle1 (integers in decimal, coordinates and angles as %.17g); where\n"
    "          the source has only the camera's own clock, standard error says \"camera\n"
    "          time\"\n"
    "  page    write the map page for LOG to OUT.html; an old OUT.html is replaced only by\n"
    "          a complete page\n"
    "  export  write the tracks of the inputs, in order, as one trip to OUT (replaced only\n"
    "          by a complete file) or to standard output: GPX 1.1, GeoJSON, KML, or CSV with\n"
    "          time,latitude,longitude,speed_kmh,altitude_m,heading_deg; without --format,\n"
    "          the format of OUT's extension (.gpx, .geojson or .json, .kml, .csv), and GPX\n"
    "          on standard output; camera time is written without a time zone\n";

int PrintTrack(const char* path) {
    CGpsTrack track;
    if (!LoadTrackOrSayNone(track, path))
        return 1;
    // The records' dates are the camera's own clock where that is all the source has: said
    // once, beside the records rather than among them, so that they stay one a line.
    if (track.cameraLocalTime && (track.knows & kKnowsDateTime))
        Complain(path, "dates and times are camera time (the camera's own clock, with no time zone)");
    // Written a large block at a time: a log of a million lines prints in well under a second.
    constexpr std::size_t kBlock = std::size_t(1) << 20;
    const std::unique_ptr<char[]> block(new char[kBlock]);
    std::size_t used = 0;
    bool written = true;
    for (int i = 0; i < track.count && written; ++i) {
        if (kBlock - used < kTrackLineMax) {
            written = std::fwrite(block.get(), 1, used, stdout) == used;
            used = 0;
        }
        used += FormatTrackLine(track.records[i], block.get() + used);
    }
    written = written && std::fwrite(block.get(), 1, used, stdout) == used;
    if (!written || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "rovana-gps: writing the track: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

// Why the page must not go to outPath, or empty when it may: the page replaces only a
// regular file that is not the log itself, and is never written into anything else.
std::string RefusePageTarget(const char* logPath, const char* outPath) {
    if (*outPath == '\0')
        return "the page needs a file name";
    struct stat out {};
    if (::stat(outPath, &out) != 0)
        return {}; // a new file, or one that cannot be made: writing says which
    if (!S_ISREG(out.st_mode))
        return "not a regular file; the page is written only to a file";
    struct stat log {};
    if (::stat(logPath, &log) == 0 && log.st_dev == out.st_dev && log.st_ino == out.st_ino)
        return "that is the log itself; the page would replace it";
    return {};
}

int WritePage(const char* logPath, const char* outPath) {
    const std::string refusal = RefusePageTarget(logPath, outPath);
    if (!refusal.empty()) {
        Complain(outPath, refusal);
        return 1;
    }
    CGpsTrack track;
    if (!LoadTrackOrSayNone(track, logPath))
        return 1;
    if (track.count == 0) {
        Complain(logPath, "the log holds no line, so there is no track to map");
        return 1;
    }
    if (!WriteMapPage(track, outPath, FileDurability::kSynced)) {
        Complain(outPath, std::string("cannot write the page: ") + std::strerror(errno));
        return 1;
    }
    return 0;
}

// The usage line, after what was not understood when there is something to name. One line,
// not the whole help: the mistake stays in sight.
int BadCommandLine(const std::string& problem) {
    if (!problem.empty())
        std::fprintf(stderr, "rovana-gps: %s\n", problem.c_str());
    std::fputs("usage: rovana-gps COMMAND ARGUMENT...  (rovana-gps --help lists the commands)\n", stderr);
    return 2;
}

// The arguments of locate, track and page, which take no options: anything that looks like
// one is a mistake to name, unless it comes after "--".
bool TakeOperands(int argc, char* argv[], std::vector<char*>& operands, std::string& problem) {
    bool options = true;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            problem = "unknown option '" + std::string(arg) + "'";
            return false;
        } else {
            operands.push_back(argv[i]);
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::fputs(VersionText("rovana-gps").c_str(), stdout);
        return 0;
    }
    if (argc < 2)
        return BadCommandLine({});
    if (command == "export")
        return argc > 2 ? ExportCommand(argc - 2, argv + 2) : BadCommandLine({});
    const bool known = command == "locate" || command == "track" || command == "page";
    if (!known) {
        const bool option = command.size() > 1 && command[0] == '-';
        return BadCommandLine(std::string(option ? "unknown option '" : "unknown command '") +
                              std::string(command) + "'");
    }
    std::vector<char*> operands;
    std::string problem;
    if (!TakeOperands(argc, argv, operands, problem))
        return BadCommandLine(problem);
    if (command == "locate" && operands.size() == 1)
        return LocateCommand(operands[0]);
    if (command == "track" && operands.size() == 1)
        return PrintTrack(operands[0]);
    if (command == "page" && operands.size() == 2)
        return WritePage(operands[0], operands[1]);
    return BadCommandLine({});
}
