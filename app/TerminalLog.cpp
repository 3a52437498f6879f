// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TerminalLog.h"

#include <QLoggingCategory>

void SetUpTerminalLog(bool verbose) {
    // qt.webenginecontext is the browser engine's report of its GL set-up and start-up
    // switches, a screenful on every start; the default category's informational line is
    // its "Sandboxing disabled by user.", said whenever Rovana runs as root (the sandbox
    // cannot run there). Neither is Rovana's, so verbose leaves them out too. Qt's own
    // defaults hold for everything else.
    QString rules = QStringLiteral("rovana.*.debug=false\n"
                                   "qt.webenginecontext.info=false\n"
                                   "default.info=false\n");
    rules += verbose ? QStringLiteral("rovana.*.info=true\n") : QStringLiteral("rovana.*.info=false\n");
    QLoggingCategory::setFilterRules(rules);
}
