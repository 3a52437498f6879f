// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A second client of the X server, as a window manager or a desktop's task bar would be:
// finds another program's top-level window and asks it to close.
class X11Client {
public:
    X11Client();
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool IsConnected() const;
    // A mapped top-level window whose WM_CLASS names className; 0 when there is none.
    unsigned FindWindowByClass(const std::string& className);
    // Sends WM_DELETE_WINDOW, as a window manager's close button does.
    bool RequestClose(unsigned window);

private:
    struct Impl;
    Impl* m;
};
