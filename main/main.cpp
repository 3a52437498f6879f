// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RovanaApp.h"
#include "app/TerminalLog.h"
#include "base/ProgramVersion.h"
#include "main/CommandLine.h"
#include "media/gst/GstSinks.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Qt aborts with a long message when it finds no display; say it in one line instead.
bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform) != "xcb")
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

CRovanaApp theApp;

} // namespace

int main(int argc, char* argv[]) {
    // Help, version and bad arguments are answered before anything needs a display.
    CommandLine line = ParseCommandLine({argv + 1, argv + argc});
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(kRovanaHelp, stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(VersionText("rovana").c_str(), stdout);
        return 0;
    case CommandLine::Action::BadArgument:
        std::fprintf(stderr, "rovana: unknown option '%s'\n%s", line.badArgument.c_str(), kRovanaUsage);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "rovana: no display (DISPLAY is not set); to run it anyway on a virtual screen: "
                     "xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    SetUpTerminalLog(line.verbose);
    PrepareVideoPlatform();
    // The toolkit gets the program's name and the movies only: the options are ours.
    std::vector<char*> kept{argv[0]};
    for (std::string& movie : line.movies)
        kept.push_back(movie.data());
    int keptCount = static_cast<int>(kept.size());
    kept.push_back(nullptr);
    return theApp.Run(keptCount, kept.data());
}
