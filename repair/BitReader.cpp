// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/BitReader.h"

CBitReader::CBitReader(const std::uint8_t* bytes, std::size_t size) {
    m_rbsp.reserve(size);
    int zeros = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Each 03 after two or more zeros is dropped and the count reset, so 00 00 03 01 becomes
        // 00 00 01.
        if (zeros >= 2 && bytes[i] == 3) {
            zeros = 0;
            continue;
        }
        zeros = bytes[i] == 0 ? zeros + 1 : 0;
        m_rbsp.push_back(bytes[i]);
    }
}

std::uint32_t CBitReader::Bits(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t bit = 0;
        // Bits past the end read as 0 and set the overrun flag.
        if (m_bit / 8 < m_rbsp.size())
            bit = (m_rbsp[m_bit / 8] >> (7 - m_bit % 8)) & 1u;
        else
            m_overrun = true;
        ++m_bit;
        value = value << 1 | bit;
    }
    return value;
}

void CBitReader::Skip(int count) {
    m_bit += std::size_t(count);
    if (m_bit > m_rbsp.size() * 8)
        m_overrun = true;
}

std::uint32_t CBitReader::Ue() {
    int zeros = 0;
    while (!Bit()) {
        // More than 31 leading zeros cannot give a 32-bit value, so it is treated like an overrun.
        if (m_overrun || ++zeros > 31) {
            m_overrun = true;
            return 0;
        }
    }
    if (zeros == 0)
        return 0;
    // The value is 2^zeros − 1 plus the next zeros bits, e.g. 00111 gives zeros 2, bits 11, so 3 +
    // 3 = 6.
    return ((1u << zeros) - 1u) + Bits(zeros);
}

std::int32_t CBitReader::Se() {
    const std::uint32_t k = Ue();
    const auto magnitude = static_cast<std::int32_t>((k + 1) / 2);
    // Odd codes are positive, even ones negative: 1→1, 2→−1, 3→2.
    return (k & 1u) ? magnitude : -magnitude;
}
