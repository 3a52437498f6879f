// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Bytes at given offsets of a movie, read only where asked: the embedded GPS of a movie
// of gigabytes lies in a few kilobytes of boxes, and nothing else of it is read.
class CByteSource {
public:
    virtual ~CByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads exactly n bytes at offset into out; false when they are not all there.
    virtual bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const = 0;

    // Reads n bytes at offset into a string, or an empty one when they are not all there.
    std::string ReadString(std::uint64_t offset, std::size_t n) const;

    // Says that the bytes will be read soon, so that the system can fetch many scattered
    // pieces from the disk at once instead of one after the other.
    virtual void Prefetch(std::uint64_t, std::size_t) const {}
};

// A movie file read with positioned reads (pread), so no read ever depends on where an
// earlier one left off.
class CFileBytes : public CByteSource {
public:
    explicit CFileBytes(const std::string& path);
    ~CFileBytes() override;
    CFileBytes(const CFileBytes&) = delete;
    CFileBytes& operator=(const CFileBytes&) = delete;

    // False for a file that could not be opened or is not a regular file.
    bool IsOpen() const { return m_fd >= 0; }
    std::uint64_t Size() const override { return m_size; }
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const override;
    void Prefetch(std::uint64_t offset, std::size_t n) const override;

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

// Bytes already in memory (tests and fuzzing).
class CMemoryBytes : public CByteSource {
public:
    explicit CMemoryBytes(std::string_view bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const override;

private:
    std::string_view m_bytes;
};
