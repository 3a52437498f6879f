// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/repair/CopyPlace.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int NewFileProblem(const std::string& path) {
    if (path.empty())
        return ENOENT;
    struct stat info {};
    // lstat: a link of that name, even one that points nowhere, is a name taken.
    if (::lstat(path.c_str(), &info) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    // access() answers for the real user and a read-only mount alike (EROFS); a file is made
    // there only with both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

bool IsUnwritableFolder(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}
