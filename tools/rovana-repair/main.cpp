// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// rovana-repair: rebuilds a movie that a power loss cut short, as a new file beside it.
#include "base/ProgramVersion.h"
#include "repair/MovieRepair.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ROVANA_VERSION
// Used only when the build does not define ROVANA_VERSION itself.
#define ROVANA_VERSION "0"
#endif

namespace {

// Printed on stderr after a wrong command line, as the short form of kHelp.
constexpr const char* kUsageLine = "usage: rovana-repair [--reference GOOD] BROKEN [-o OUT]\n";

constexpr const char* kHelp =
    "usage: rovana-repair [--reference GOOD] BROKEN [-o OUT]\n"
    "\n"
    "Rebuilds the index of a movie that a power loss cut short (media data with no index),\n"
    "from a whole movie the same camera recorded with the same settings. BROKEN is only read;\n"
    "the repaired copy is a new file, and an existing file is never replaced.\n"
    "\n"
    "  --reference GOOD, -r GOOD  the whole movie to take the tracks' settings from; without it\n"
    "                             the other movies in BROKEN's folder with its extension are\n"
    "                             tried, nearest in name first, and the one used is named\n"
    "  -o OUT, --output OUT       the copy's path (default: BROKEN's name with -repaired before\n"
    "                             its extension, in its folder)\n"
    "  -h, --help                 this text\n"
    "  --version                  the program's version\n"
    "\n"
    "Prints the copy's path. Exit status: 0 repaired, 1 not repaired (the reason on stderr),\n"
    "2 wrong arguments. The player, rovana, offers the same repair for a movie of its\n"
    "playlist that was cut short; more in rovana-repair(1).\n";

// Filled by Parse. An empty reference or out means main chooses one later.
struct Arguments {
    std::string reference, broken, out;
};

// 0 to go on, else the exit status; for a wrong command line, problem says what was not
// understood (empty when nothing was given at all).
int Parse(int argc, char** argv, Arguments* args, std::string* problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help and version take effect at once, even after other arguments. They return -1, which
        // main turns into exit status 0 without running a repair.
        if (a == "-h" || a == "--help") {
            std::fputs(kHelp, stdout);
            return -1;
        }
        if (a == "--version") {
            std::fputs(VersionText("rovana-repair").c_str(), stdout);
            return -1;
        }
        // These options take the next argument as their value, so '-o -x' makes '-x' the output
        // path rather than an unknown option.
        const bool takesValue = a == "--reference" || a == "-r" || a == "-o" || a == "--output";
        if (takesValue) {
            // A missing or empty value is refused here. Otherwise the field would stay empty and
            // main would fall back to its default for it.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                *problem = "option '" + a + "' needs a file name";
                return 2;
            }
            (a == "-o" || a == "--output" ? args->out : args->reference) = argv[++i];
        } else if (a.rfind("--reference=", 0) == 0) {
            // 12 is the length of '--reference='. An empty value after '=' leaves reference empty,
            // so main looks for one as if the option were absent.
            args->reference = a.substr(12);
        } else if (a.rfind("--output=", 0) == 0) {
            // 9 is the length of '--output='.
            args->out = a.substr(9);
        } else if (a == "--") {
            // Exactly one argument may follow '--'. For example, with argc 4 and '--' at i 2, i +
            // 2 == argc. This lets a movie whose name starts with '-' be given.
            if (i + 2 != argc || !args->broken.empty()) {
                *problem = "one movie after '--', and only when none was given before it";
                return 2;
            }
            args->broken = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            *problem = "unknown option '" + a + "'";
            // Any other argument starting with a dash, a lone '-' included, is refused before it
            // could be taken for the movie.
            return 2;
        } else if (args->broken.empty() && !a.empty()) {
            args->broken = a;
        } else {
            *problem = a.empty() ? "an empty movie name" : "one movie at a time, not also '" + a + "'";
            // A second movie or an empty argument ends the parse with status 2.
            return 2;
        }
    }
    // With no movie at all this returns 2 and leaves problem empty, so main prints only the usage
    // line.
    return args->broken.empty() ? 2 : 0;
}

// Why broken cannot be the movie to repair, or empty when it may be: said before any
// reference is looked for, so that a mistyped name is not taken for a folder without one.
std::string RefuseBroken(const std::string& broken) {
    // stat follows symbolic links, so a link to a folder is refused as a folder.
    struct stat info {};
    if (::stat(broken.c_str(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "a folder, not a movie";
    // Readability is checked apart from existence, so each failure reports its own errno text.
    if (::access(broken.c_str(), R_OK) != 0)
        return std::strerror(errno);
    return {};
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string problem;
    if (const int status = Parse(argc, argv, &args, &problem); status != 0) {
        if (!problem.empty())
            std::fprintf(stderr, "rovana-repair: %s\n", problem.c_str());
        if (status == 2)
            std::fputs(kUsageLine, stderr);
        // Turns Parse's -1 (help or version printed) into success.
        return status < 0 ? 0 : status;
    }
    if (const std::string refusal = RefuseBroken(args.broken); !refusal.empty()) {
        std::fprintf(stderr, "rovana-repair: %s: %s\n", args.broken.c_str(), refusal.c_str());
        return 1;
    }
    if (args.reference.empty()) {
        std::string reason;
        // ChooseReference returns either a path, or an empty string with reason filled in.
        args.reference = ChooseReference(args.broken, &reason);
        if (args.reference.empty()) {
            std::fprintf(stderr, "rovana-repair: %s: %s\n", args.broken.c_str(), reason.c_str());
            return 1;
        }
        // The chosen reference goes to stderr like every other message, so stdout carries only the
        // copy's path at the end.
        std::fprintf(stderr, "rovana-repair: reference: %s\n", args.reference.c_str());
    }
    if (args.out.empty())
        args.out = RepairedMovieName(args.broken);

    // A progress line only where someone watches, and only when it is worth showing.
    RepairOptions options;
    constexpr std::uintmax_t kLargeFile = 64 << 20;
    std::error_code ec;
    // On error, file_size returns the largest uintmax_t, which would pass the size test; hence the
    // !ec check. 64 << 20 is 64 MiB.
    const bool large = std::filesystem::file_size(args.broken, ec) >= kLargeFile && !ec;
    int shown = -1;
    bool drew = false;
    // Progress is drawn only when stderr is a terminal, so redirected stderr gets no carriage
    // returns.
    if (large && ::isatty(STDERR_FILENO) == 1)
        options.progress = [&](double done) {
            // Truncates rather than rounds: done 0.996 shows 99%, so 100% appears only at done
            // 1.0.
            const int percent = static_cast<int>(done * 100);
            // Redraws only when the whole percent changes, however often RepairMovie reports.
            if (percent == shown)
                return;
            shown = percent;
            drew = true;
            std::fprintf(stderr, "\rrovana-repair: %3d%%", percent);
            std::fflush(stderr);
        };
    const RepairReport report = RepairMovie(args.broken, args.reference, args.out, options);
    // Returns to the line's start and erases to its end, so the messages below do not trail the
    // last percentage.
    if (drew)
        std::fputs("\r\033[K", stderr);
    if (!report.ok) {
        std::fprintf(stderr, "rovana-repair: %s\n", report.reason.c_str());
        return 1;
    }
    if (!report.note.empty())
        std::fprintf(stderr, "rovana-repair: note: %s\n", report.note.c_str());
    std::fprintf(
        stderr, "rovana-repair: %llu pictures (%llu key), %.2f s, %llu audio samples, %llu GPS blocks\n",
        static_cast<unsigned long long>(report.pictures), static_cast<unsigned long long>(report.keyPictures),
        report.seconds, static_cast<unsigned long long>(report.audioSamples),
        static_cast<unsigned long long>(report.gpsBlocks));
    // On success this path is the only thing written to stdout.
    std::printf("%s\n", args.out.c_str());
    return 0;
}
