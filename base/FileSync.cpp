// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FileSync.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// EINVAL: the file cannot be synced at all (a FIFO, a file system with no disk of its own);
// nothing waits to be written, so the write stands.
int SyncResult(int result) {
    return result == 0 || errno == EINVAL ? 0 : errno;
}

} // namespace

int SyncFile(int fd) {
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return SyncResult(result);
}

int SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = SyncFile(fd);
    ::close(fd);
    return error;
}
