// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mp4/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string CByteSource::ReadString(std::uint64_t offset, std::size_t n) const {
    // The bound is written as offset > Size() - n so that offset + n cannot wrap: with size 100
    // and n 10, an offset of 95 is refused.
    if (n > Size() || offset > Size() - n)
        return {};
    std::string bytes(n, '\0');
    if (!ReadAt(offset, bytes.data(), n))
        return {};
    return bytes;
}

std::size_t CByteSource::ReadUpTo(std::uint64_t offset, void* out, std::size_t n) const {
    const std::uint64_t size = Size();
    if (offset >= size)
        return 0;
    // The read is cut to what remains, so with size 100, offset 90 and n 64 only 10 bytes are
    // read; 0 means past the end or a failed read.
    n = std::size_t(std::min<std::uint64_t>(n, size - offset));
    return ReadAt(offset, out, n) ? n : 0;
}

CFileBytes::CFileBytes(const std::string& path) {
    // Non-blocking, so that a FIFO named like a movie cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    struct stat info {};
    // fstat, a directory and any other file that is not regular all fail the open; if fstat fails,
    // info stays zeroed and gives EINVAL.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return;
    }
    m_fd = fd;
    // The size is taken once, at open, and every read is bounded by it, so bytes added to the file
    // later are never read.
    m_size = std::uint64_t(info.st_size);
}

CFileBytes::~CFileBytes() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CFileBytes::ReadAt(std::uint64_t offset, void* out, std::size_t n) const {
    // A failed open leaves m_fd negative, so every read fails.
    if (m_fd < 0 || n > m_size || offset > m_size - n)
        return false;
    auto* p = static_cast<char*>(out);
    while (n > 0) {
        // pread reads at the given offset without moving the descriptor's position; short reads
        // loop until n bytes are in.
        const ssize_t got = ::pread(m_fd, p, n, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false; // an error, or the file shrank under us
        p += got;
        n -= std::size_t(got);
        offset += std::uint64_t(got);
    }
    return true;
}

void CFileBytes::Prefetch(std::uint64_t offset, std::size_t n) const {
    // This is only advice to the kernel; a range running past the end is passed on as it is.
    if (m_fd >= 0 && offset < m_size)
        ::posix_fadvise(m_fd, off_t(offset), off_t(n), POSIX_FADV_WILLNEED);
}

bool CMemoryBytes::ReadAt(std::uint64_t offset, void* out, std::size_t n) const {
    if (n > m_bytes.size() || offset > m_bytes.size() - n)
        return false;
    // A read of zero bytes at the very end succeeds without touching out.
    if (n > 0)
        std::memcpy(out, m_bytes.data() + offset, n);
    return true;
}

CWindowedBytes::CWindowedBytes(const CByteSource& source, std::size_t window)
    : m_source(source), m_window(window), m_bytes(new std::uint8_t[window]) {}

bool CWindowedBytes::ReadAt(std::uint64_t offset, void* out, std::size_t n) const {
    // A read of more than a quarter of the window skips the buffer, so one large read does not
    // evict it: with a 64 KiB window, 20000 bytes go straight to the source.
    if (n * 4 > m_window)
        return m_source.ReadAt(offset, out, n);
    // The buffer is used only when [offset, offset + n) lies inside the held bytes, tested by
    // subtraction so nothing wraps; otherwise the window is refilled from offset.
    if (offset < m_start || offset - m_start > m_held || n > m_held - (offset - m_start)) {
        m_start = offset;
        m_held = m_source.ReadUpTo(offset, m_bytes.get(), m_window);
    }
    // Near the source's end the refill can hold fewer than n bytes, and the read fails.
    if (n > m_held)
        return false;
    std::memcpy(out, m_bytes.get() + (offset - m_start), n);
    return true;
}
