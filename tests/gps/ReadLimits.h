// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mp4/ByteSource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

// Byte sources for the hostile movies' tests, which check how little of a lying file the
// readers ask for.
namespace fixture {

// Counts what the readers ask for: the bytes and the reads.
class CountingBytes : public CByteSource {
public:
    explicit CountingBytes(const CByteSource& inner) : m_inner(inner) {}
    std::uint64_t Size() const override { return m_inner.Size(); }
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const override {
        m_bytes += n;
        ++m_reads;
        return m_inner.ReadAt(offset, out, n);
    }
    mutable std::uint64_t m_bytes = 0, m_reads = 0;

private:
    const CByteSource& m_inner;
};

// Bytes that claim to go on far past their end, as zeros (a sparse file).
class SparseBytes : public CByteSource {
public:
    SparseBytes(std::string bytes, std::uint64_t size) : m_bytes(std::move(bytes)), m_size(size) {}
    std::uint64_t Size() const override { return m_size; }
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const override {
        if (n > m_size || offset > m_size - n)
            return false;
        std::memset(out, 0, n);
        if (offset < m_bytes.size())
            std::memcpy(out, m_bytes.data() + offset, std::min<std::uint64_t>(n, m_bytes.size() - offset));
        return true;
    }

private:
    std::string m_bytes;
    std::uint64_t m_size;
};

} // namespace fixture
