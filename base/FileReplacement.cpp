// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FileReplacement.h"

#include "base/FileSync.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a path names once its symbolic links are followed; the path itself when it
// is no link. A dangling link names the file it would create.
std::string FinalTarget(const std::string& path, int& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        error = ec.value();
    return resolved.string();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

CFileReplacement::CFileReplacement(const std::string& target, FileDurability durability)
    : m_durability(durability) {
    m_target = FinalTarget(target, m_error);
    if (m_error != 0)
        return;
    struct stat info {};
    const bool exists = ::stat(m_target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        m_error = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
        return;
    }
    if (!exists && errno != ENOENT) {
        m_error = errno;
        return;
    }
    // A name of our own beside the target, so the rename stays within one file system;
    // the target's name is shortened so that the suffix still fits in a file name.
    const std::string name = m_target.substr(m_target.rfind('/') + 1).substr(0, 200);
    std::string folder = FolderOf(m_target);
    if (folder != "/")
        folder += '/';
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // One left behind by a process that died is skipped, and stays for the user to remove.
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%d.%u.tmp", int(::getpid()), serial++);
        m_temporary = folder + "." + name + suffix;
        // Created with the mode of any new file (the umask applies); a replaced file
        // keeps its own mode below.
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_error = errno;
        m_temporary.clear();
        return;
    }
    if (exists && ::fchmod(m_fd, info.st_mode & 07777) != 0)
        Fail(errno);
}

CFileReplacement::~CFileReplacement() {
    Discard();
}

void CFileReplacement::Fail(int error) {
    if (m_error == 0)
        m_error = error;
}

void CFileReplacement::Write(std::string_view bytes) {
    while (m_error == 0 && m_fd >= 0 && !bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : EIO);
            return;
        }
        bytes.remove_prefix(std::size_t(n));
    }
}

bool CFileReplacement::Commit() {
    if (m_fd < 0)
        return false;
    const bool synced = m_durability == FileDurability::kSynced;
    // Writing back, where a full disk or a failing one shows, happens here when synced;
    // some file systems report a full disk only when the file is closed.
    const int fd = m_fd;
    m_fd = -1;
    if (synced && m_error == 0)
        Fail(SyncFile(fd));
    if (::close(fd) != 0)
        Fail(errno);
    if (m_error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        Fail(errno);
    if (m_error != 0) {
        Discard();
        return false;
    }
    m_temporary.clear();
    if (synced)
        Fail(SyncFolderOf(m_target));
    return m_error == 0;
}

void CFileReplacement::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}
