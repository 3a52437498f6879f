// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// What the track display needs of the window's browser; CWebBrowser2 implements it.
class IBrowserPort {
public:
    // Loads a page: a local file path or an address with a scheme ("about:blank").
    virtual void Navigate(const std::string& address) = 0;
    // Calls the loaded page's script function `name` with text arguments; false when no
    // page is ready or the page has no such function.
    virtual bool CallScriptFunction(const std::string& name, const std::vector<std::string>& args) = 0;
    // The same call without waiting for the page's answer: for calls whose result nobody
    // reads, so that a busy page never holds up the caller. False when no page is ready.
    virtual bool PostScriptFunction(const std::string& name, const std::vector<std::string>& args) {
        return CallScriptFunction(name, args);
    }

protected:
    ~IBrowserPort() = default;
};
