#pragma once

#include <string>

// Whether this process shows video in windows of its own: a Qt application on X11, where
// the video sink can draw into a native child window.
bool HasVideoWindowSystem();

// The video sink factory for drawing into a window, chosen once per process from a short
// table by bringing each candidate up to READY (under Xvfb xvimagesink fails, ximagesink
// works). Empty when none works.
const std::string& ChooseVideoSinkFactory();
