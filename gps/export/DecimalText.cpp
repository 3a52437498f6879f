// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/export/DecimalText.h"

#include "gps/TrackFixes.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint64_t kPowers[10] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

// "00" to "99": two digits per division halve the work of writing a number.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[std::size_t(2 * i)] = char('0' + i / 10);
        pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

// The digits of value, at least minDigits of them (zeros in front).
char* WriteUnsigned(std::uint64_t value, char* out, int minDigits) {
    char digits[24];
    char* start = digits + sizeof digits;
    while (value >= 100) {
        start -= 2;
        std::memcpy(start, &kDigitPairs[std::size_t(value % 100) * 2], 2);
        value /= 100;
    }
    if (value >= 10) {
        start -= 2;
        std::memcpy(start, &kDigitPairs[std::size_t(value) * 2], 2);
    } else {
        *--start = char('0' + value);
    }
    while (digits + sizeof digits - start < minDigits)
        *--start = '0';
    const std::size_t length = std::size_t(digits + sizeof digits - start);
    std::memcpy(out, start, length);
    return out + length;
}

} // namespace

std::size_t WriteDecimal(double value, int decimals, char* out) {
    // Coordinates, speeds and heights are far below 2^31: for them the scaled value is
    // computed exactly in 128 bits; anything else takes the standard library's way.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0 || decimals < 0 || decimals > 9)
        return std::size_t(
            std::to_chars(out, out + kDecimalTextMax, value, std::chars_format::fixed, decimals).ptr - out);
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 63;
    const int biased = int((bits >> 52) & 0x7ff);
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t(1) << 52) - 1)) | (biased ? std::uint64_t(1) << 52 : 0);
    const int exponent = biased ? biased - 1075 : -1074;
    // value * 10^decimals = mantissa * 10^decimals * 2^exponent; mantissa * 10^9 < 2^83.
    const unsigned __int128 scaled = (unsigned __int128)mantissa * kPowers[decimals];
    unsigned __int128 units;
    if (exponent >= 0) {
        units = scaled << exponent; // below 2^31 * 10^9 by the limit above
    } else if (exponent > -128) {
        const int shift = -exponent;
        units = scaled >> shift;
        const unsigned __int128 rest = scaled & (((unsigned __int128)1 << shift) - 1);
        const unsigned __int128 half = (unsigned __int128)1 << (shift - 1);
        if (rest > half || (rest == half && (units & 1)))
            ++units;
    } else {
        units = 0;
    }
    const std::uint64_t total = std::uint64_t(units);
    char* p = out;
    if (negative)
        *p++ = '-';
    p = WriteUnsigned(total / kPowers[decimals], p, 1);
    if (decimals > 0) {
        *p++ = '.';
        p = WriteUnsigned(total % kPowers[decimals], p, decimals);
    }
    return std::size_t(p - out);
}

std::size_t WriteIsoUtc(std::int64_t unixSeconds, char* out) {
    std::int64_t second = unixSeconds % 86400;
    if (second < 0)
        second += 86400;
    // A trip's fixes come a day at a time: the date is worked out once for each day.
    thread_local std::int64_t lastDay = INT64_MIN;
    thread_local char date[16];
    const std::int64_t day = (unixSeconds - second) / 86400;
    if (day != lastDay) {
        const std::int32_t code = DateCodeOfUtcSeconds(double(unixSeconds));
        char* d = WriteUnsigned(std::uint64_t(code / 512 < 0 ? 0 : code / 512 % 10000), date, 4);
        *d++ = '-';
        d = WriteUnsigned(std::uint64_t(code / 32 % 16), d, 2);
        *d++ = '-';
        d = WriteUnsigned(std::uint64_t(code % 32), d, 2);
        *d++ = 'T';
        lastDay = day;
    }
    std::memcpy(out, date, 11);
    char* p = out + 11;
    p = WriteUnsigned(std::uint64_t(second / 3600), p, 2);
    *p++ = ':';
    p = WriteUnsigned(std::uint64_t(second / 60 % 60), p, 2);
    *p++ = ':';
    p = WriteUnsigned(std::uint64_t(second % 60), p, 2);
    *p++ = 'Z';
    return std::size_t(p - out);
}
