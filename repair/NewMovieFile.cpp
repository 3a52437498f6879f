// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/NewMovieFile.h"

#include "base/FileSync.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "." with no slash, "/" for a name at the root, else everything before the last slash.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The part after the last slash, or the whole path.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Refuses an empty target with ENOENT, or EEXIST when anything has the name (lstat also sees a
// dangling link), and otherwise creates a hidden file in the target's folder, so the later rename
// stays within one file system.
CNewMovieFile::CNewMovieFile(const std::string& target) : m_target(target) {
    struct stat existing {};
    if (target.empty() || ::lstat(target.c_str(), &existing) == 0) {
        m_error = target.empty() ? ENOENT : EEXIST;
        return;
    }
    std::string pattern = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    // mkostemp fills in the six X's and creates the file exclusively; close-on-exec keeps it from
    // child processes.
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    m_temporary = pattern;
    ::fchmod(m_fd, 0644);
}

// An uncommitted file is removed; Commit clears m_temporary, so a committed file stays.
CNewMovieFile::~CNewMovieFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

// Keeps only the first error and turns 0 into EIO, so a failure never reads as success; always
// false, for callers to return.
bool CNewMovieFile::Fail(int error) {
    if (m_error == 0)
        m_error = error ? error : EIO;
    return false;
}

// Loops over partial writes and retries on EINTR; once any call has failed, every later one fails
// with the same error.
bool CNewMovieFile::Write(const void* bytes, std::size_t size) {
    if (m_fd < 0 || m_error)
        return Fail(m_error);
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would loop forever, so it counts as EIO.
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// Truncates and moves the write position to the new end. Example: 1000 bytes written, CutBack(100)
// leaves 900 and the next Write lands at 900; more than the file holds gives EINVAL.
bool CNewMovieFile::CutBack(std::uint64_t bytes) {
    if (m_fd < 0 || m_error)
        return Fail(m_error);
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (end < 0 || std::uint64_t(end) < bytes)
        return Fail(end < 0 ? errno : EINVAL);
    const off_t at = end - static_cast<off_t>(bytes);
    if (::ftruncate(m_fd, at) != 0 || ::lseek(m_fd, at, SEEK_SET) != at)
        return Fail(errno);
    return true;
}

bool CNewMovieFile::WriteAt(std::uint64_t offset, const void* bytes, std::size_t size) {
    if (m_fd < 0 || m_error)
        return Fail(m_error);
    // pwrite leaves the file position alone, so Write still appends after this.
    if (::pwrite(m_fd, bytes, size, static_cast<off_t>(offset)) != static_cast<ssize_t>(size))
        return Fail(errno);
    return true;
}

// Copies in 16 MiB steps, checking cancel before each; copied gets the running total after every
// step.
bool CNewMovieFile::CopyFrom(int fromFd, std::uint64_t offset, std::uint64_t size,
                             const std::atomic<bool>* cancel,
                             const std::function<void(std::uint64_t)>& copied) {
    if (m_fd < 0 || m_error)
        return Fail(m_error);
    constexpr std::uint64_t kStep = 16 << 20;
    bool inKernel = true;
    std::unique_ptr<char[]> block;
    std::uint64_t done = 0;
    while (done < size) {
        if (cancel && cancel->load())
            return Fail(ECANCELED);
        const std::size_t want = static_cast<std::size_t>(std::min(size - done, kStep));
        ssize_t n = -1;
        if (inKernel) {
            loff_t from = static_cast<loff_t>(offset + done);
            // The source offset goes by pointer, so fromFd's position is untouched; the target
            // uses its own position, the same one Write advances.
            n = ::copy_file_range(fromFd, &from, m_fd, nullptr, want, 0);
            // These errors mean the kernel cannot copy between these files; the loop then retries
            // the same step with pread and Write in 1 MiB blocks.
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                          errno == EBADF)) {
                inKernel = false;
                continue;
            }
        } else {
            if (!block)
                block.reset(new char[kStep / 16]);
            const ssize_t got = ::pread(fromFd, block.get(), std::min<std::size_t>(want, kStep / 16),
                                        static_cast<off_t>(offset + done));
            if (got > 0 && !Write(block.get(), std::size_t(got)))
                return false;
            n = got;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes from either path means the source ended before size bytes.
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO); // the source ended early or could not be read
        done += std::uint64_t(n);
        if (copied)
            copied(done);
    }
    return true;
}

bool CNewMovieFile::Commit() {
    if (m_fd < 0 || m_error)
        return Fail(m_error);
    const int fd = m_fd;
    // Cleared first, so the descriptor is closed only here and every later call fails.
    m_fd = -1;
    // On the disk before it takes the name: a power cut must never leave the name on a file
    // whose bytes were not yet written back.
    struct stat made {};
    int error = SyncFile(fd);
    // The device and inode identify this file later, before its name is removed.
    if (error == 0 && ::fstat(fd, &made) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return Fail(error);
    // Never over an existing file: a rename that refuses to replace, or a hard link where the
    // file system has no such rename.
    if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) != 0) {
        // Other errors, EEXIST among them, fail and leave the temporary file for the destructor to
        // remove.
        if (errno != EINVAL && errno != ENOSYS)
            return Fail(errno);
        // link also refuses an existing name; afterwards the temporary name is dropped, leaving
        // one.
        if (::link(m_temporary.c_str(), m_target.c_str()) != 0)
            return Fail(errno);
        ::unlink(m_temporary.c_str());
    }
    // The file now has the target's name, so the destructor must remove nothing.
    m_temporary.clear();
    // The name on the disk too, or the copy goes like any that failed: only this file, should
    // the name have been taken over since.
    if (const int folderError = SyncFolderOf(m_target)) {
        struct stat now {};
        // Removes the target only while it is still this file.
        if (::lstat(m_target.c_str(), &now) == 0 && now.st_dev == made.st_dev && now.st_ino == made.st_ino)
            ::unlink(m_target.c_str());
        return Fail(folderError);
    }
    return true;
}
