// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The program: makes the browser engine ready, starts the skin, runs the player window
// until it closes, and ends.
class CRovanaApp {
public:
    // The toolkit's start-up, then InitInstance; the program's exit status.
    int Run(int argc, char* argv[]);

    // Movies named on the command line, played once the window is up.
    void SetStartupMovies(std::vector<std::string> paths) { m_startupMovies = std::move(paths); }

protected:
    // Always false: the program ends when the window has closed.
    bool InitInstance();

private:
    std::vector<std::string> m_startupMovies;
};

// The skin file: "Skin/skin.smf" in the current folder, or beside the program when the
// current folder has none.
std::string FindSkinFile();
