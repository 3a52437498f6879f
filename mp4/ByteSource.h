// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Bytes at given offsets of a movie, read only where asked: the embedded GPS of a movie
// of gigabytes lies in a few kilobytes of boxes, and the verdict on a movie cut short in
// its top-level box headers, so nothing else of it is read.
class CByteSource {
public:
    virtual ~CByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads exactly n bytes at offset into out; false when they are not all there.
    virtual bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const = 0;

    // Reads n bytes at offset into a string, or an empty one when they are not all there.
    std::string ReadString(std::uint64_t offset, std::size_t n) const;
    // Reads at most n bytes at offset, fewer where the source ends first; the count read,
    // 0 past the end or on a read error.
    std::size_t ReadUpTo(std::uint64_t offset, void* out, std::size_t n) const;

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

    // False for a file that could not be opened or is not a regular file; Error() then
    // says why (an errno value).
    bool IsOpen() const { return m_fd >= 0; }
    int Error() const { return m_error; }
    // The open file, for copying a range of it with the system's help.
    int Descriptor() const { return m_fd; }
    std::uint64_t Size() const override { return m_size; }
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const override;
    void Prefetch(std::uint64_t offset, std::size_t n) const override;

private:
    int m_fd = -1;
    int m_error = 0;
    std::uint64_t m_size = 0;
};

// Bytes already in memory: a movie's index once read, tests and fuzzing.
class CMemoryBytes : public CByteSource {
public:
    explicit CMemoryBytes(std::string_view bytes) : m_bytes(bytes) {}
    CMemoryBytes(const std::uint8_t* bytes, std::size_t size)
        : m_bytes(reinterpret_cast<const char*>(bytes), size) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const override;

private:
    std::string_view m_bytes;
};

// Serves the small reads of a walk from a window of another source held in memory, so
// that looking at every byte of an audio run costs no system call each.
class CWindowedBytes final : public CByteSource {
public:
    explicit CWindowedBytes(const CByteSource& source, std::size_t window = 4096);
    std::uint64_t Size() const override { return m_source.Size(); }
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const override;

private:
    const CByteSource& m_source;
    std::size_t m_window;
    mutable std::unique_ptr<std::uint8_t[]> m_bytes;
    mutable std::uint64_t m_start = 0;
    mutable std::size_t m_held = 0;
};
