// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CommandLine.h"

// Ends in its own newline, since main prints it straight after the unknown-option line and adds
// none.
const char* const kRovanaUsage =
    "usage: rovana [--verbose] [MOVIE | FOLDER | CARD]...  (rovana --help for more)\n";

// main writes it with fputs, not printf, so a '%' in the text would print as it stands.
const char* const kRovanaHelp =
    "usage: rovana [--verbose] [MOVIE | FOLDER | CARD]...\n"
    "\n"
    "Plays a dash camera's movies one after the other, with the GPS track the camera\n"
    "logged beside each movie on a map. Movies named here are added to the playlist and\n"
    "the first one plays; a folder gives the movies in it, a camera's card (or its DCIM\n"
    "folder) the movies of its DCIM folders.\n"
    "\n"
    "  --verbose   also print what the player does (informational messages)\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"
    "  --          every argument after this one is a movie, even one beginning with '-'\n"
    "\n"
    "Keys of the player window:\n"
    "  Space            play or pause            M       mute on, off\n"
    "  Left, Right      seek 5 s back, forward   F       full screen on, off\n"
    "  Shift+Left/Right seek 60 s                . ,     one frame forward, back\n"
    "  Up, Down         volume up, down by 5     G       Track Chart on, off\n"
    "  Page Up, Down    this movie's start, the next movie\n"
    "  N, Shift+N       next, previous harsh event (5 s before it)\n"
    "  I, O             In, Out of the range at the play position (Shift+drag in the chart)\n"
    "  Delete           remove the selected movies from the playlist (never from the disk)\n"
    "  Escape           leave full screen, else stop and close the movie\n"
    "  Ctrl+O open, Ctrl+S save a copy, Ctrl+P print the frame, Ctrl+Shift+S snapshot\n"
    "A double-click on the video is full screen too. The window's context menu (right-click)\n"
    "holds Track Chart, Export Track... and the About box. More in rovana(1); a movie\n"
    "cut short is repaired by the player, or by rovana-repair(1).\n"
    "Environment: ROVANA_ONLINE_TILES=0 keeps the map off the network; ROVANA_MBTILES names\n"
    "an MBTiles file of map tiles to show instead.\n";

// Reads the arguments in order; the first --help, -h, --version or unknown option returns at once,
// so nothing after it is read. For example, {"a.mp4", "--version", "-x"} gives Version with movies
// {"a.mp4"}, while {"-x", "--help"} gives BadArgument.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // A name is any argument after "--", or one that is empty, does not begin with '-', or is
        // a lone "-". For example, "--" then "--help" adds "--help" as a movie.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            line.movies.push_back(argument);
        } else if (argument == "--") {
            // A second "--" after this one is taken as a movie, because this test is only reached
            // while options have not ended.
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (argument == "--verbose") {
            // Repeating --verbose only sets the flag again.
            line.verbose = true;
        } else {
            // Any other dash argument, such as "-v" or "--Verbose", ends up here. Movies gathered
            // so far stay in the result, but main prints the usage and returns 2.
            line.action = CommandLine::Action::BadArgument;
            line.badArgument = argument;
            return line;
        }
    }
    return line;
}
