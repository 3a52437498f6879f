// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Whether this process shows video in windows of its own: a Qt application on X11, where
// the video sink can draw into a native child window. When a Qt application runs on another
// platform, says once on stderr that movies play without a picture.
bool HasVideoWindowSystem();

// The video sink factory for drawing into a window, chosen once per process (on first use,
// from any thread) from a short table by bringing each candidate up to READY: under Xvfb
// xvimagesink fails, ximagesink works. Empty when none works, which is said once on stderr.
const std::string& ChooseVideoSinkFactory();

// Before the QApplication is made: the video sink draws into X11 windows, so the player
// runs on Qt's xcb platform (through XWayland on a Wayland desktop) unless the user chose a
// platform or there is no X display to reach.
void PrepareVideoPlatform();
