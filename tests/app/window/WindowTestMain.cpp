// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// main() for the tests that open the real player window: one QApplication, with the
// browser engine made ready first, for the whole run.
#include "app/window/ProgramIcon.h"
#include "map/WebBrowser2.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(WindowIcon());
    return RUN_ALL_TESTS();
}
