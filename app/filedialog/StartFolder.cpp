// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filedialog/StartFolder.h"

#include <filesystem>

std::string StartFolder(const std::string& remembered) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(remembered).lexically_normal();
    if (remembered.empty() || !folder.is_absolute())
        return {};
    for (;;) {
        std::error_code error;
        if (fs::is_directory(folder, error))
            return folder.string();
        if (!folder.has_relative_path())
            return {};
        // "/a/b/" normalises to "/a/b/" with an empty file name: its parent is "/a/b".
        folder = folder.has_filename() ? folder.parent_path() : folder.parent_path().parent_path();
    }
}
