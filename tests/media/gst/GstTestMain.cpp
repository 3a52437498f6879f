// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter tests need a Qt application on X11 (the video window) and GStreamer.
#include <QApplication>
#include <gst/gst.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    gst_init(&argc, &argv);
    // A GLib critical is a bug in how the pipeline is driven: fail on it.
    g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR | G_LOG_FATAL_MASK));
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    return result;
}
