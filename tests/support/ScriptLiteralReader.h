// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a script string literal as JavaScript would, for tests of the literals the bridge
// writes: plain printable ASCII between double quotes, everything else as \uXXXX escapes
// (surrogate pairs joined). The text comes back in UTF-8; nothing when the literal is not
// of that form (a raw quote, control character or non-ASCII byte, a broken escape).
#include "base/Utf8.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

inline std::optional<std::string> ReadScriptLiteral(std::string_view literal) {
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"')
        return std::nullopt;
    const auto unitAt = [&](std::size_t at) -> std::optional<char32_t> {
        if (literal.substr(at, 2) != "\\u" || at + 6 >= literal.size())
            return std::nullopt;
        const std::string hex(literal.substr(at + 2, 4));
        char* end = nullptr;
        const unsigned long unit = std::strtoul(hex.c_str(), &end, 16);
        if (end != hex.c_str() + 4)
            return std::nullopt;
        return static_cast<char32_t>(unit);
    };
    std::string text;
    for (std::size_t i = 1; i + 1 < literal.size();) {
        const char c = literal[i];
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\'' || c == '<' || c == '>' || c == '&')
            return std::nullopt;
        if (c != '\\') {
            text += c;
            ++i;
            continue;
        }
        std::optional<char32_t> unit = unitAt(i);
        if (!unit)
            return std::nullopt;
        i += 6;
        if (*unit >= 0xD800 && *unit <= 0xDBFF) {
            const std::optional<char32_t> low = unitAt(i);
            if (!low || *low < 0xDC00 || *low > 0xDFFF)
                return std::nullopt;
            unit = 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
            i += 6;
        }
        AppendUtf8(text, *unit);
    }
    return text;
}
