// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window probes share: the real player window brought up on one movie.
#include "app/PlayerAssembly.h"
#include "app/window/RovanaDlg.h"
#include "map/WebBrowser2.h"
#include "res/ControlIds.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// Shows the window with movie as its start-up movie and waits, a minute at most, until the
// map page of its track has loaded and, when playing is asked for, the movie plays. The
// condition is looked at every 5 ms or sooner, so that the time to it can be measured.
inline bool ShowMovieWithMap(CPlayerAssembly& program, const char* movie, bool playing) {
    CRovanaDlg& dialog = program.Window();
    dialog.SetStartupMovies({movie});
    dialog.show();
    auto* browser = qobject_cast<CWebBrowser2*>(dialog.GetDlgItem(ControlId::kBrowser));
    QDeadlineTimer deadline(60000);
    while (!((!playing || program.Player().IsPlaying()) && browser->url().fileName() == "Google-earth.html" &&
             browser->GetReadyState() == CWebBrowser2::kComplete)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
