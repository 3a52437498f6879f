// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Random-access bytes of a movie: a file read with pread, or a buffer (the fuzzer's input).
// The walker asks for small pieces at many places; only what it asks for is read.
class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies up to size bytes from offset; the count copied (short only at the end or on a
    // read error).
    virtual std::size_t Read(std::uint64_t offset, void* bytes, std::size_t size) const = 0;
};

class CMemorySource final : public IByteSource {
public:
    CMemorySource(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    std::uint64_t Size() const override { return m_size; }
    std::size_t Read(std::uint64_t offset, void* bytes, std::size_t size) const override;

private:
    const std::uint8_t* m_bytes;
    std::size_t m_size;
};

class CFileSource final : public IByteSource {
public:
    // Opens path read-only; IsOpen() false (and Error() the errno value) when it cannot.
    explicit CFileSource(const std::string& path);
    ~CFileSource() override;
    CFileSource(const CFileSource&) = delete;
    CFileSource& operator=(const CFileSource&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Error() const { return m_error; }
    int Descriptor() const { return m_fd; }
    std::uint64_t Size() const override { return m_size; }
    std::size_t Read(std::uint64_t offset, void* bytes, std::size_t size) const override;

private:
    int m_fd = -1;
    int m_error = 0;
    std::uint64_t m_size = 0;
};

// Big-endian numbers.
inline std::uint16_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
inline std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
inline std::uint64_t Be64(const std::uint8_t* p) {
    return std::uint64_t(Be32(p)) << 32 | Be32(p + 4);
}
constexpr std::uint32_t FourCc(const char (&code)[5]) {
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint8_t(code[3]);
}

// Serves the small reads of a walk from a window of the source held in memory, so that
// looking at every byte of an audio run costs no system call each.
class CWindowedSource final : public IByteSource {
public:
    explicit CWindowedSource(const IByteSource& source, std::size_t window = 4096);
    std::uint64_t Size() const override { return m_source.Size(); }
    std::size_t Read(std::uint64_t offset, void* bytes, std::size_t size) const override;

private:
    const IByteSource& m_source;
    std::size_t m_window;
    mutable std::unique_ptr<std::uint8_t[]> m_bytes;
    mutable std::uint64_t m_start = 0;
    mutable std::size_t m_held = 0;
};
