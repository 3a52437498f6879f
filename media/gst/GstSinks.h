#pragma once

#include <string>

// Whether this process shows video in windows of its own: a Qt application on X11, where
// the video sink can draw into a native child window.
bool HasVideoWindowSystem();

// The video sink factory for drawing into a window, chosen once per process from a short
// table by bringing each candidate up to READY (under Xvfb xvimagesink fails, ximagesink
// works). Empty when none works.
const std::string& ChooseVideoSinkFactory();

// Whether video can be drawn into windows here. When a Qt application runs but no window
// sink can be made, says so once on stderr: the movie still plays, without a picture.
bool VideoWindowsWork();

// Before the QApplication is made: the video sink draws into X11 windows, so the player
// runs on Qt's xcb platform (through XWayland on a Wayland desktop) unless the user chose a
// platform or there is no X display to reach.
void PrepareVideoPlatform();
