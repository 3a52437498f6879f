// rovana-gps: what the player would make of a camera's files, for scripts and checks.
#include "GpsLog.h"
#include "MapPage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>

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
    "  page    write the map page for LOG to OUT.html\n";

bool IsReadableFile(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) {
        std::fprintf(stderr, "rovana-gps: %s: %s\n", path, std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "rovana-gps: %s: not a regular file\n", path);
        return false;
    }
    return true;
}

// The player leaves the track empty for a log it cannot read; here the user wants to know why.
bool LoadOrExplain(CGpsTrack& track, const char* path) {
    if (!IsReadableFile(path))
        return false;
    LoadGpsLog(track, path);
    if (track.count == 0) {
        std::FILE* probe = std::fopen(path, "rb");
        if (!probe) {
            std::fprintf(stderr, "rovana-gps: %s: %s\n", path, std::strerror(errno));
            return false;
        }
        std::fclose(probe);
    }
    return true;
}

int PrintTrack(const char* logPath) {
    CGpsTrack track;
    if (!LoadOrExplain(track, logPath))
        return 1;
    for (int i = 0; i < track.count; ++i) {
        const GpsRecord& r = track.records[i];
        std::printf("%d\t%d\t%d\t%d\t%d\t%d\t%.17g\t%.17g\t%.17g\t%.17g\n", r.dateCode, r.timeSeconds,
                    r.readout, r.channel1, r.channel2, r.channel3, r.longitude, r.latitude, r.angle2,
                    r.angle1);
    }
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "rovana-gps: writing the track: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

int WritePage(const char* logPath, const char* outPath) {
    CGpsTrack track;
    if (!LoadOrExplain(track, logPath))
        return 1;
    if (track.count == 0) {
        std::fprintf(stderr, "rovana-gps: %s: the log holds no line, so there is no track to map\n", logPath);
        return 1;
    }
    if (!WriteMapPage(track, outPath)) {
        std::fprintf(stderr, "rovana-gps: %s: cannot write the page: %s\n", outPath, std::strerror(errno));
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
    if (command == "locate" && argc == 3) {
        std::printf("%s\n", LocateGpsLog(argv[2]).c_str());
        return 0;
    }
    if (command == "track" && argc == 3)
        return PrintTrack(argv[2]);
    if (command == "page" && argc == 4)
        return WritePage(argv[2], argv[3]);
    std::fputs(kUsage, stderr);
    return 2;
}
