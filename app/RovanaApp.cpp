// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RovanaApp.h"

#include "app/PlayerAssembly.h"
#include "app/playback/StartupMovies.h"
#include "app/skin/Skin.h"
#include "app/window/ProgramIcon.h"
#include "base/ProgramFolder.h"
#include "map/WebBrowser2.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>
#include <filesystem>
#include <system_error>

std::string FindSkinFile() {
    const char* relative = "./Skin/skin.smf";
    std::error_code error;
    if (std::filesystem::exists(relative, error))
        return relative;
    const std::string folder = GetProgramFolder();
    return folder.empty() ? relative : folder + "/Skin/skin.smf";
}

int CRovanaApp::Run(int argc, char* argv[]) {
    // The browser engine must be made ready before the application object exists.
    PrepareBrowserEngine();
    QApplication application(argc, argv);
    QApplication::setWindowIcon(WindowIcon());

    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty())
        SetStartupMovies(CollectStartupMovies(arguments, stderr));

    InitInstance();
    return 0;
}

bool CRovanaApp::InitInstance() {
    // The same raised look for every control, whatever the desktop's theme.
    if (QStyle* style = QStyleFactory::create("Fusion"))
        QApplication::setStyle(style);

    try {
        SkinStart("Rovana", 0, 0);
        SkinLoad(FindSkinFile().c_str());
    } catch (...) {
        // Without a skin the window opens in the toolkit's own look.
    }

    CPlayerAssembly program;
    program.Window().SetStartupMovies(std::move(m_startupMovies));
    program.Window().DoModal();
    return false;
}
