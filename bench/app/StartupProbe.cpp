// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the player window beside a minimal web view, for bench/app/compare-startup.py.
//   probe_startup rovana    the player's start: skin, window, start page
//   probe_startup minimal   a bare QWebEngineView loading the same start page
// Prints "ready <seconds since the process started> rss <kB of the process and its helpers>"
// once the start page has loaded, then quits.
#include "app/PlayerAssembly.h"
#include "app/RovanaApp.h"
#include "app/skin/Skin.h"
#include "app/window/RovanaDlg.h"
#include "base/ProgramFolder.h"
#include "map/WebBrowser2.h"
#include "res/ControlIds.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field; // field 22: start time in clock ticks after boot
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - std::stod(field) / double(sysconf(_SC_CLK_TCK));
}

// Resident kB of this process and every process below it (the browser's helpers).
long TreeRssKb() {
    std::map<int, int> parent;
    std::map<int, long> rss;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("PPid:", 0) == 0)
                parent[pid] = std::stoi(line.substr(5));
            else if (line.rfind("VmRSS:", 0) == 0)
                rss[pid] = std::stol(line.substr(6));
        }
    }
    long total = 0;
    for (const auto& [pid, kb] : rss)
        for (int p = pid; p > 0; p = parent.count(p) ? parent[p] : 0)
            if (p == getpid()) {
                total += kb;
                break;
            }
    return total;
}

void Report() {
    std::printf("ready %.3f rss %ld\n", SecondsSinceProcessStart(), TreeRssKb());
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace

int main(int argc, char* argv[]) {
    const bool minimal = argc > 1 && std::strcmp(argv[1], "minimal") == 0;
    // The bare view is Qt's as it comes (GL scene graph and all); only the sandbox, which
    // refuses to start for root, is off in both.
    if (minimal)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    else
        PrepareBrowserEngine();
    QApplication app(argc, argv);
    if (minimal) {
        QWebEngineView view;
        view.resize(314, 346);
        QObject::connect(&view, &QWebEngineView::loadFinished, [] { Report(); });
        view.load(QUrl::fromLocalFile(QString::fromStdString(GetStartPagePath())));
        view.show();
        return app.exec();
    }
    SkinStart("Rovana", 0, 0);
    SkinLoad(FindSkinFile().c_str());
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
    dialog.show();
    auto* browser = qobject_cast<CWebBrowser2*>(dialog.GetDlgItem(ControlId::kBrowser));
    QObject::connect(browser, &CWebBrowser2::readyStateChanged, [](long state) {
        if (state == CWebBrowser2::kComplete)
            Report();
    });
    return app.exec();
}
