// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshot/MovieCopy.h"

#include "base/FileSync.h"
#include "base/Utf8.h"

#include <cerrno>
#include <cwctype>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char32_t ToUpper(char32_t c) {
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    // The built-in UTF-8 locale knows every letter's capital, whatever locale the user runs.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (!utf8)
        return c;
    return static_cast<char32_t>(::towupper_l(static_cast<wint_t>(c), utf8));
}

std::string UpperCase(const std::string& text) {
    std::string upper;
    upper.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const Utf8Char c = DecodeUtf8(text, i);
        if (c.valid)
            AppendUtf8(upper, ToUpper(c.value));
        else
            upper.append(text, start, i - start);
    }
    return upper;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now; the errno value when the close failed (some file systems report a full
    // disk only then), else 0.
    int Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

int WriteAll(int out, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(out, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        bytes += n;
        size -= std::size_t(n);
    }
    return 0;
}

int CopyByReading(int in, int out) {
    constexpr std::size_t kBlock = std::size_t(1) << 20;
    const std::unique_ptr<char[]> block(new (std::nothrow) char[kBlock]);
    if (!block)
        return ENOMEM;
    for (;;) {
        const ssize_t n = ::read(in, block.get(), kBlock);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (const int error = WriteAll(out, block.get(), std::size_t(n)))
            return error;
    }
}

// The kernel copies within the file system (sharing blocks where it can); where it cannot
// copy between these two files at all, the bytes go through a buffer of ours.
int CopyBytes(int in, int out) {
    constexpr std::size_t kChunk = std::size_t(1) << 30;
    bool copiedAny = false;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
        if (n > 0) {
            copiedAny = true;
            continue;
        }
        if (n == 0)
            return 0;
        if (errno == EINTR)
            continue;
        const bool unsupported =
            errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL || errno == EBADF;
        if (copiedAny || !unsupported)
            return errno;
        return CopyByReading(in, out);
    }
}

} // namespace

std::string MovieCopyTarget(const std::string& chosen) {
    const std::size_t nameStart = chosen.rfind('/') + 1; // 0 when there is no folder part
    return chosen.substr(0, nameStart) + UpperCase(chosen.substr(nameStart) + ".mov");
}

int CopyMovieFile(const std::string& source, const std::string& target) {
    if (source.empty() || target.empty())
        return ENOENT;
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return errno;
    struct stat sourceInfo {};
    if (::fstat(in.get(), &sourceInfo) != 0)
        return errno;
    if (!S_ISREG(sourceInfo.st_mode))
        return S_ISDIR(sourceInfo.st_mode) ? EISDIR : EINVAL;
    // Read ahead further: the movie is read once, start to end.
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // O_EXCL: never an existing file, and never through a symbolic link, even a dangling one.
    FileDescriptor out(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, sourceInfo.st_mode & 0777));
    if (out.get() < 0)
        return errno;
    struct stat made {};
    const bool known = ::fstat(out.get(), &made) == 0;
    int error = CopyBytes(in.get(), out.get());
    // On the disk, bytes and name, before it counts as copied: a power cut after the save
    // must not leave a copy of the right name and no movie in it.
    if (error == 0)
        error = SyncFile(out.get());
    if (const int closeError = out.Close(); error == 0)
        error = closeError;
    if (error == 0)
        error = SyncFolderOf(target);
    if (error != 0) {
        // Only the file this call made goes, should the name have been taken over since.
        struct stat now {};
        if (known && ::lstat(target.c_str(), &now) == 0 && now.st_dev == made.st_dev &&
            now.st_ino == made.st_ino)
            ::unlink(target.c_str());
    }
    return error;
}
