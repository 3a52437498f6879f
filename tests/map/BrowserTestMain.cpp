// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// main() for the tests that drive a real browser: one QApplication for the whole run, and
// a script host whose answers the tests can hold back.
#include "map/WebBrowser2.h"
#include "tests/map/HeldScripts.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {
CHeldScripts* g_held = nullptr;
}

CHeldScripts& HeldScripts() {
    return *g_held;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PrepareBrowserEngine();
    CHeldScripts::RegisterScheme();
    QApplication app(argc, argv);
    CHeldScripts held;
    g_held = &held;
    const int result = RUN_ALL_TESTS();
    g_held = nullptr;
    return result;
}
