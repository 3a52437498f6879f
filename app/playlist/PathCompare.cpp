// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/PathCompare.h"

#include <string>
#include <sys/stat.h>

std::optional<FileIdentity> IdentifyFile(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    struct stat st {};
    // Inode 0 is no file's number; some FUSE file systems report it for every file, which
    // would make every file one.
    if (::stat(std::string(path).c_str(), &st) != 0 || st.st_ino == 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool PathsNameSameFile(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    const std::optional<FileIdentity> x = IdentifyFile(a);
    return x && x == IdentifyFile(b);
}
