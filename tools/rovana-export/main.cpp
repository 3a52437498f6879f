// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// rovana-export: a stretch of a drive written as one movie with its track, without a window.
#include "app/playback/StartupMovies.h"
#include "app/playlist/CameraChannels.h"
#include "app/playlist/MovieCreationTime.h"
#include "base/ProgramVersion.h"
#include "clipexport/ChannelExport.h"
#include "clipexport/RangeExport.h"
#include "clipexport/RangePieces.h"

extern "C" {
#include <libavutil/log.h>
}

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Printed alone on stderr after a command line that cannot be read (status 2), so the mistake
// stays in sight, while kHelp goes whole to stdout for -h or --help.
constexpr const char* kUsageLine = "usage: rovana-export --from TIME --to TIME -o OUT CARD-OR-FILES...\n";

constexpr const char* kHelp =
    "usage: rovana-export --from TIME --to TIME -o OUT CARD-OR-FILES...\n"
    "\n"
    "Writes the stretch of a drive from one time to another as one movie, OUT, its\n"
    "pictures and sound copied from the clips as they are (not re-encoded), from the key\n"
    "frame at or before --from. The GPS fixes of the stretch go inside the movie (a gps0\n"
    "box) and beside it as GPX (OUT's name with .gpx). Neither replaces a file.\n"
    "\n"
    "The drive is the movies given, in the order given, played one after the other; a\n"
    "folder gives the movies inside it in name order, a camera's card (a folder with\n"
    "DCIM inside) or its DCIM folder the movies of DCIM's subfolders. A camera's other\n"
    "lenses of a moment (..._R.MP4 beside ..._F.MP4, Rear/ beside Front/) go beside OUT\n"
    "as movies of their own over the same stretch, named by their channel (OUT_R.MP4).\n"
    "\n"
    "  --from TIME      where the stretch starts on the drive: seconds (75, 75.5) or\n"
    "                   [H:]MM:SS (1:15, 0:01:15.5)\n"
    "  --to TIME        where it ends, after --from\n"
    "  -o OUT, --output OUT\n"
    "                   the movie to write (.mp4, or .mov for a QuickTime movie)\n"
    "  -h, --help       this text\n"
    "  --version        the program's version\n"
    "\n"
    "Prints the paths of the movies and of the GPX file. Exit status: 0 written, 1 not written\n"
    "(the reason on stderr), 2 wrong arguments. More in rovana-export(1).\n";

// Raised by the SIGINT and SIGTERM handler and read by the export through request.cancel; being
// atomic, the handler's write is seen by the code that is exporting.
std::atomic<bool> g_cancel{false};

// Only raises the flag: the export notices it, and main then reports "interrupted; nothing was
// written".
void Interrupted(int) {
    g_cancel = true;
}

// Seconds, or [H:]MM:SS with seconds that may have a fraction.
std::optional<double> ParseTime(std::string_view text) {
    // An empty text is no time, and so are empty parts between colons: ":5", "5:" and "1::2" are
    // all refused by the check below.
    if (text.empty())
        return std::nullopt;
    double total = 0;
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        const std::string part(
            text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        const bool last = colon == std::string_view::npos;
        // Only the last part may hold a dot, and no part may hold a sign, so negative times fail;
        // "1.2.3" passes this check but strtod stops at its second dot, and the end test below
        // refuses it.
        if (part.empty() || part.find_first_not_of(last ? "0123456789." : "0123456789") != std::string::npos)
            return std::nullopt;
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        // Every part after the first must be below 60, while the first is unbounded: "90:00" gives
        // 5400 seconds, but "1:60" fails.
        if (*end != '\0' || !std::isfinite(value) || (parts > 0 && value >= 60))
            return std::nullopt;
        // Each part shifts the total one place in base 60: "0:01:15.5" gives 0, then 0*60+1=1,
        // then 1*60+15.5=75.5.
        total = total * 60 + value;
        // A fourth part is refused, so D:H:MM:SS cannot be written.
        if (++parts > 3)
            return std::nullopt;
        if (last)
            break;
        start = colon + 1;
    }
    return total;
}

// Formats as H:MM:SS.s from the whole seconds; for example, 3725.5 gives hours 1, minutes 62%60=2
// and seconds 3725.5-3720=5.5, which prints "1:02:05.5".
std::string TimeText(double seconds) {
    const auto whole = long(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%04.1f", whole / 3600, whole / 60 % 60,
                  seconds - double(whole / 60 * 60));
    return text;
}

// from and to stay empty until their options are seen; Parse refuses a command line that leaves
// either one empty. A repeated option keeps its last value.
struct Arguments {
    std::optional<double> from, to;
    std::string out;
    std::vector<std::string> inputs;
};

// 0 to go on, -1 when done (help, version), else the exit status; problem says what was
// not understood.
int Parse(int argc, char** argv, Arguments& args, std::string& problem) {
    // Cleared by "--": every later argument, even one starting with '-', becomes an input.
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (options && (a == "-h" || a == "--help")) {
            std::fputs(kHelp, stdout);
            return -1;
        }
        if (options && a == "--version") {
            std::fputs(VersionText("rovana-export").c_str(), stdout);
            return -1;
        }
        std::string value;
        bool hasValue = false;
        // Only long options split at '=': "--from=75" gives the name "--from" and the value "75".
        // "-o=x" is not split and falls through to unknown option.
        if (options && a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
            value = a.substr(a.find('=') + 1);
            a = a.substr(0, a.find('='));
            hasValue = true;
        }
        const bool takesValue = a == "--from" || a == "--to" || a == "-o" || a == "--output";
        if (options && takesValue) {
            if (!hasValue) {
                if (i + 1 >= argc) {
                    problem = "option '" + a + "' needs a value";
                    return 2;
                }
                // The next argument is taken as the value even when it starts with '-', so "-o -x"
                // writes to a file named "-x".
                value = argv[++i];
            }
            if (a == "-o" || a == "--output") {
                if (value.empty()) {
                    problem = "option '" + a + "' needs a file name";
                    return 2;
                }
                args.out = value;
                continue;
            }
            const std::optional<double> time = ParseTime(value);
            if (!time) {
                problem = "'" + value + "' is no time: give seconds or [H:]MM:SS";
                return 2;
            }
            (a == "--from" ? args.from : args.to) = time;
        } else if (options && a == "--") {
            options = false;
        } else if (options && a.size() > 1 && a[0] == '-') {
            problem = "unknown option '" + a + "'";
            return 2;
        } else {
            args.inputs.push_back(argv[i]);
        }
    }
    if (!args.from || !args.to || args.out.empty() || args.inputs.empty()) {
        // Names only the first thing missing, in this order, so a command line lacking everything
        // reports "--from is needed".
        problem = !args.from         ? "--from is needed"
                  : !args.to         ? "--to is needed"
                  : args.out.empty() ? "-o OUT is needed"
                                     : "no card or movie given";
        return 2;
    }
    // An empty stretch, with --to equal to --from, is refused as well.
    if (*args.to <= *args.from) {
        problem = "--to must come after --from";
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string problem;
    if (const int status = Parse(argc, argv, args, problem); status != 0) {
        if (!problem.empty())
            std::fprintf(stderr, "rovana-export: %s\n", problem.c_str());
        if (status == 2)
            std::fputs(kUsageLine, stderr);
        // Help and version return -1 from Parse, which ends the program with status 0.
        return status < 0 ? 0 : status;
    }
    // Limits the FFmpeg library's own logging to errors, so its messages do not break up the
    // progress line.
    av_log_set_level(AV_LOG_ERROR);

    for (const std::string& input : args.inputs) {
        struct stat info {};
        // Every input is checked before any is read: one missing path ends the run with status 1
        // and the system's reason.
        if (::stat(input.c_str(), &info) != 0) {
            std::fprintf(stderr, "rovana-export: %s: %s\n", input.c_str(), std::strerror(errno));
            return 1;
        }
    }
    // The channels of one moment are grouped as the playlist groups them: the drive runs on
    // its main channel's movies, the others go beside them.
    std::vector<MovieOnTimeline> movies;
    // Each recording's first channel is the one the drive runs on; its other channels are looked
    // up later through the others callback.
    std::vector<Recording> recordings =
        GroupCameraChannels(CollectStartupMovies(args.inputs, nullptr), ReadMovieCreationTime);
    for (const Recording& recording : recordings) {
        const std::string& path = recording.channels.front().path;
        const double seconds = MovieSeconds(path);
        // A movie whose length reads as zero or less fails the whole run.
        if (seconds <= 0) {
            // A drive with a movie left out would put every time after it in the wrong place.
            std::fprintf(stderr, "rovana-export: %s: cannot be read as a movie\n", path.c_str());
            return 1;
        }
        movies.push_back({path, seconds});
    }
    if (movies.empty()) {
        std::fputs("rovana-export: no movie found in what was given\n", stderr);
        return 1;
    }
    // The drive's length is the sum of its movies' lengths: with movies of 60 and 45 seconds the
    // total is 105, so --from 105 is refused with "0:01:45.0". A --to past the end is not checked
    // here.
    double total = 0;
    for (const MovieOnTimeline& movie : movies)
        total += movie.seconds;
    if (*args.from >= total) {
        std::fprintf(stderr, "rovana-export: --from is past the end of the drive, %s\n",
                     TimeText(total).c_str());
        return 1;
    }

    RangeExportRequest request;
    // The pieces' count is what the summary below reports as the number of clips.
    request.pieces = PiecesOfTimeline(movies, *args.from, *args.to);
    request.target = args.out;
    request.cancel = &g_cancel;
    // The handlers go in only now, after every check, so an interrupt before this point ends the
    // program at once; sa_flags is left zero.
    struct sigaction action {};
    action.sa_handler = Interrupted;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A progress line only where someone watches.
    int shown = -1;
    // Set once a progress line has been drawn, so that the line is erased before the result is
    // printed.
    bool drew = false;
    if (::isatty(STDERR_FILENO) == 1)
        request.progress = [&](double done) {
            // The fraction done becomes a whole percent, so 0.4567 shows as 45; the line is
            // redrawn only when that number changes.
            const int percent = int(done * 100);
            if (percent == shown)
                return;
            shown = percent;
            drew = true;
            std::fprintf(stderr, "\rrovana-export: %3d%%", percent);
            std::fflush(stderr);
        };
    // For a main movie's path, gives the other channels of the same recording with their letters
    // and offsets in seconds: an offsetMs of 1500 becomes 1.5.
    const OtherChannels others = [&recordings](const std::string& main) {
        std::vector<PieceChannel> channels;
        for (const Recording& recording : recordings)
            if (recording.channels.front().path == main)
                for (std::size_t c = 1; c < recording.channels.size(); ++c)
                    channels.push_back({recording.channels[c].path,
                                        ChannelLetter(recording.channels[c].channel),
                                        double(recording.channels[c].offsetMs) / 1000});
        return channels;
    };
    const RangeExportResult result = ExportAllChannels(request, others);
    // "\r" returns to the start of the progress line and "\033[K" clears it.
    if (drew)
        std::fputs("\r\033[K", stderr);
    if (!result.written) {
        // An interruption is reported as such, ahead of any message the export gave.
        std::fprintf(stderr, "rovana-export: %s\n",
                     result.cancelled ? "interrupted; nothing was written" : result.message.c_str());
        return 1;
    }
    // The summary goes to stderr, while the paths alone go to stdout for scripts: OUT first, then
    // each channel's movie, then the GPX file when one was written.
    std::fprintf(stderr, "rovana-export: %s of %zu clip%s, %zu GPS fix%s\n", TimeText(result.seconds).c_str(),
                 request.pieces.size(), request.pieces.size() == 1 ? "" : "s", result.fixes,
                 result.fixes == 1 ? "" : "es");
    // args.out is printed as given, not taken from the result.
    std::printf("%s\n", args.out.c_str());
    for (const std::string& channel : result.channelMovies)
        std::printf("%s\n", channel.c_str());
    if (!result.gpxPath.empty())
        std::printf("%s\n", result.gpxPath.c_str());
    return 0;
}
