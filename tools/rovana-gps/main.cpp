// rovana-gps: what the player would make of a camera's files, for scripts and checks.
#include "gps/GpsLog.h"
#include "gps/TrackText.h"
#include "map/MapPage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr const char* kUsage =
    "usage: rovana-gps locate MOVIE\n"
    "       rovana-gps track LOG\n"
    "       rovana-gps page LOG OUT.html\n"
    "\n"
    "  locate  print the path of the GPS log that belongs to MOVIE (the camera keeps it in\n"
    "          GPS/ two folders above the movie, else beside it; the path is printed even\n"
    "          when no log is there)\n"
    "  track   print the track read from LOG, one record a line, its fields separated by tabs:\n"
    "          dateCode timeSeconds readout channel1 channel2 channel3 longitude latitude\n"
    "          angle2 angle1 (integers in decimal, coordinates and angles as %.17g)\n"
    "  page    write the map page for LOG to OUT.html; an old OUT.html is replaced only by\n"
    "          a complete page\n";

void Complain(const char* path, const std::string& reason) {
    std::fprintf(stderr, "rovana-gps: %s: %s\n", path, reason.c_str());
}

// The player leaves the track empty for a log it cannot read; here the user wants to know why.
bool LoadOrExplain(CGpsTrack& track, const char* path) {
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
    case GpsLogStatus::kReadFailed:
        Complain(path, std::string("reading: ") + std::strerror(status.error));
        break;
    }
    return false;
}

int Locate(const char* moviePath) {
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
    std::printf("%s\n", LocateGpsLog(movie.string()).c_str());
    return 0;
}

int PrintTrack(const char* logPath) {
    CGpsTrack track;
    if (!LoadOrExplain(track, logPath))
        return 1;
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
    if (!LoadOrExplain(track, logPath))
        return 1;
    if (track.count == 0) {
        Complain(logPath, "the log holds no line, so there is no track to map");
        return 1;
    }
    if (!WriteMapPage(track, outPath)) {
        Complain(outPath, std::string("cannot write the page: ") + std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "locate" && argc == 3)
        return Locate(argv[2]);
    if (command == "track" && argc == 3)
        return PrintTrack(argv[2]);
    if (command == "page" && argc == 4)
        return WritePage(argv[2], argv[3]);
    std::fputs(kUsage, stderr);
    return 2;
}
