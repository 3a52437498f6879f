// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the bits of a NAL unit's payload with its emulation-prevention bytes (00 00 03)
// taken out. Reading past the end yields zeros and sets Overrun(), so a parser of a short
// or hostile header ends with a flag, never outside the buffer.
class CBitReader {
public:
    CBitReader(const std::uint8_t* bytes, std::size_t size);

    std::uint32_t Bits(int count); // count 0..32
    bool Bit() { return Bits(1) != 0; }
    void Skip(int count);
    std::uint32_t Ue(); // unsigned Exp-Golomb; at most 32 leading zeros
    std::int32_t Se();
    bool Overrun() const { return m_overrun; }

private:
    std::vector<std::uint8_t> m_rbsp;
    std::size_t m_bit = 0;
    bool m_overrun = false;
};
