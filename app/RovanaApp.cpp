// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RovanaApp.h"

#include "app/PlayerAssembly.h"
#include "app/QuitSignals.h"
#include "app/playback/StartupMovies.h"
#include "app/skin/Skin.h"
#include "app/window/ProgramIcon.h"
#include "base/ProgramFolder.h"
#include "map/WebBrowser2.h"

#include <QApplication>
#include <QDialog>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// A quit signal closes the player as its window's close button does: the movie stops and
// the map page goes. A dialog open above the window (a question, a file dialog) is
// cancelled first, so that what opened it ends before the window closes.
void CloseOnQuitSignal(QWidget& window, int attempts = 50) {
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != &window && attempts > 0) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, &window, [&window, attempts] { CloseOnQuitSignal(window, attempts - 1); });
        return;
    }
    window.close();
}

} // namespace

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
    // The name people know it by, in the titles of its windows and dialogs and as the
    // caption of a message box that names none; the program's file stays "rovana".
    QApplication::setApplicationDisplayName(QStringLiteral("Rovana"));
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
    CRovanaDlg& window = program.Window();
    const CQuitSignals quitSignals([&window] { CloseOnQuitSignal(window); });
    window.DoModal();
    return false;
}
