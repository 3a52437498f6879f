// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Fixed-size numbers at a position of a byte string, in the byte order the format uses.
// The caller checks that the bytes are there.
inline std::uint32_t U32Be(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | u[3];
}
inline std::uint64_t U64Be(const char* p) {
    return std::uint64_t(U32Be(p)) << 32 | U32Be(p + 4);
}
inline std::uint16_t U16Be(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint16_t(u[0] << 8 | u[1]);
}
inline std::uint32_t U32Le(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[3]) << 24 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[1]) << 8 | u[0];
}
inline std::uint16_t U16Le(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint16_t(u[1] << 8 | u[0]);
}
inline float F32Le(const char* p) {
    const std::uint32_t bits = U32Le(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline double F64Le(const char* p) {
    const std::uint64_t bits = std::uint64_t(U32Le(p + 4)) << 32 | U32Le(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The same over unsigned bytes.
inline std::uint16_t U16Be(const std::uint8_t* p) {
    return U16Be(reinterpret_cast<const char*>(p));
}
inline std::uint32_t U32Be(const std::uint8_t* p) {
    return U32Be(reinterpret_cast<const char*>(p));
}
inline std::uint64_t U64Be(const std::uint8_t* p) {
    return U64Be(reinterpret_cast<const char*>(p));
}

// A box type or GPMF key as the number its four characters spell.
constexpr std::uint32_t FourCc(const char (&s)[5]) {
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint8_t(s[3]);
}
