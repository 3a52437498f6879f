// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipexport/DiskSpace.h"

#include <sys/statvfs.h>

// Asks statvfs about the folder part of path ("." when there is no slash, "/" for a name at the
// root) and returns available blocks times fragment size; a failed call or a zero fragment size
// gives kUnknownSpace.
std::uint64_t FreeBytesAt(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0 || info.f_frsize == 0)
        return kUnknownSpace;
    return std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize);
}
