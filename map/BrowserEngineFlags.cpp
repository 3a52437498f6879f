// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/BrowserEngineFlags.h"

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

namespace {

// A render node of a graphics driver (/dev/dri/renderD128 and on).
bool HasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
}

} // namespace

std::string LeanBrowserFlags(bool sandboxOff, bool hasGpu) {
    // The page's script holds the track and the world's outlines: a few megabytes.
    std::string flags = "--renderer-process-limit=1 --js-flags=--max-old-space-size=128";
    if (!hasGpu)
        flags += " --disable-gpu";
    if (sandboxOff)
        flags += " --no-zygote";
    return flags;
}

void SetLeanBrowserFlags(bool sandboxOff) {
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            QByteArray::fromStdString(LeanBrowserFlags(sandboxOff, HasRenderNode())));
}
