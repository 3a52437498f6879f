// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The browser engine's switches for one small map page beside a movie: a single renderer
// process, a script heap fit for one page, no GPU process where there is no graphics card to
// use, and no zygote where the sandbox is off anyway (root), for it only forks sandboxed
// renderers. On a desktop without a graphics card, as root, that is two processes fewer and
// some 60 MB less resident memory for the process tree at its peak.
std::string LeanBrowserFlags(bool sandboxOff, bool hasGpu);

// Before the application is made: sets QTWEBENGINE_CHROMIUM_FLAGS to LeanBrowserFlags,
// unless the user set it. sandboxOff says whether the renderer sandbox is disabled.
void SetLeanBrowserFlags(bool sandboxOff);
