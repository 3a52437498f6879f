// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ProgramFolder.h"

#include <filesystem>
#include <system_error>

std::string GetProgramFolder() {
    std::error_code ec;
    // /proc/self/exe is the kernel's link to the running program's file; when it cannot be read,
    // ec is set and the result is empty.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const std::string path = exe.string();
    const auto slash = path.rfind('/');
    // The part before the last slash, so /opt/rovana/rovana gives /opt/rovana; a path without a
    // slash gives empty.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
