// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/LogNumber.h"

#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// strtod never consumes a character outside this set once the white space is skipped.
bool MayBeInNumber(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '+' || c == '-' || c == '(' || c == ')' || c == '_';
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// The rare forms (hexadecimal, inf, nan with its payload, out of range) go to the C
// library itself, on a bounded copy and in the "C" locale, so they match it exactly.
double ParseWithCLibrary(const char* first, const char* last) {
    const char* end = first;
    while (end < last && MayBeInNumber(*end))
        ++end;
    const std::string copy(first, end);
    return strtod_l(copy.c_str(), nullptr, CLocale());
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The camera's "22.533333": at most 19 digits, no exponent. Digits below 2^53 and a
// power of ten up to 1e22 are both exact doubles, so one division rounds once, as
// strtod does. False when the text needs the general parser.
bool ParsePlainDecimal(const char* p, const char* last, double& value) {
    uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    for (; p < last && *p >= '0' && *p <= '9'; ++p, ++count)
        digits = digits * 10 + uint64_t(*p - '0');
    if (p < last && *p == '.') {
        for (++p; p < last && *p >= '0' && *p <= '9'; ++p, ++count, ++decimals)
            digits = digits * 10 + uint64_t(*p - '0');
    }
    if (count == 0 || count > 19 || decimals > 22 || digits >= (uint64_t(1) << 53))
        return false;
    if (p < last && (*p == 'e' || *p == 'E'))
        return false;
    value = double(digits) / kPowersOfTen[decimals];
    return true;
}

} // namespace

double ParseLogNumber(std::string_view text) {
    const char* p = text.data();
    const char* const last = p + text.size();
    while (p < last && IsLogSpace(*p))
        ++p;
    const char* const start = p;
    bool negative = false;
    if (p < last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == last)
        return 0.0;
    const char c = *p;
    const bool hex = c == '0' && p + 1 < last && (p[1] == 'x' || p[1] == 'X');
    if (hex || c == 'i' || c == 'I' || c == 'n' || c == 'N')
        return ParseWithCLibrary(start, last);
    if (!((c >= '0' && c <= '9') || c == '.'))
        return 0.0; // nothing that can start a number: atof gives +0
    double value = 0.0;
    if (ParsePlainDecimal(p, last, value))
        return negative ? -value : value;
    const std::errc ec = std::from_chars(p, last, value, std::chars_format::general).ec;
    if (ec == std::errc::invalid_argument)
        return 0.0;
    if (ec == std::errc::result_out_of_range)
        return ParseWithCLibrary(start, last);
    return negative ? -value : value;
}
