// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// What the player's command line asks for: to run (with the movies, folders or cards it
// names), or only to print its help or version, or, for an argument it does not know, a
// short usage line and exit status 2. Read before anything needs a display.
struct CommandLine {
    enum class Action { Run, Help, Version, BadArgument };
    Action action = Action::Run;
    bool verbose = false;            // --verbose: informational logging on the terminal
    std::vector<std::string> movies; // in the order given; after "--" even names beginning with "-"
    std::string badArgument;         // for BadArgument: the argument it did not know
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// `rovana --help`, and the one line that a bad argument earns on stderr.
extern const char* const kRovanaHelp;
extern const char* const kRovanaUsage;
