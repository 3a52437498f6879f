// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/ByteSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::size_t CMemorySource::Read(std::uint64_t offset, void* bytes, std::size_t size) const {
    if (offset >= m_size)
        return 0;
    // Copies only what lies before the end; at or past it the count is 0.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_size - offset));
    std::memcpy(bytes, m_bytes + offset, n);
    return n;
}

CFileSource::CFileSource(const std::string& path) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    struct stat info {};
    // Anything but a regular file is refused; if fstat fails, the zeroed info gives EINVAL.
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // Size() reports the length as it was at open.
    m_size = static_cast<std::uint64_t>(info.st_size);
}

CFileSource::~CFileSource() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t CFileSource::Read(std::uint64_t offset, void* bytes, std::size_t size) const {
    std::size_t done = 0;
    // pread may return fewer bytes than asked, so it loops; an interrupted call is retried, and
    // end of file or an error stops it with the count so far.
    while (done < size) {
        const ssize_t n =
            ::pread(m_fd, static_cast<char*>(bytes) + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

CWindowedSource::CWindowedSource(const IByteSource& source, std::size_t window)
    : m_source(source), m_window(window), m_bytes(new std::uint8_t[window]) {}

std::size_t CWindowedSource::Read(std::uint64_t offset, void* bytes, std::size_t size) const {
    // Reads larger than a quarter of the window go straight to the source, e.g. 1025 bytes with
    // the default 4096.
    if (size * 4 > m_window)
        return m_source.Read(offset, bytes, size);
    // The window is refilled from offset whenever the request is not wholly inside the bytes held.
    if (offset < m_start || offset + size > m_start + m_held) {
        m_start = offset;
        m_held = m_source.Read(offset, m_bytes.get(), m_window);
    }
    // The refill may hold fewer bytes than the window near the file's end, so the result can be
    // short or 0.
    if (offset >= m_start + m_held)
        return 0;
    const std::size_t n = std::min<std::size_t>(size, static_cast<std::size_t>(m_start + m_held - offset));
    std::memcpy(bytes, m_bytes.get() + (offset - m_start), n);
    return n;
}
