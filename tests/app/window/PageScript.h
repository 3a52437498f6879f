// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/WebBrowser2.h"
#include "tests/app/window/WindowDriver.h"

#include <QWebEnginePage>

// The value of a script expression in the browser's page; invalid when it gives none.
inline QVariant Evaluate(CWebBrowser2& browser, const QString& expression) {
    QVariant value;
    bool answered = false;
    browser.page()->runJavaScript(expression, [&](const QVariant& v) {
        value = v;
        answered = true;
    });
    WaitFor([&] { return answered; }, 5000);
    return value;
}
