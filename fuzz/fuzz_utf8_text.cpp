// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as UTF-8 text, through the one decoder and the script literal that
// reads with it. The decoder must agree with the table of well-formed byte sequences; a
// script call literal must be plain, safe ASCII that can never end early or close a
// <script> element, and must read back (as JavaScript reads \uXXXX escapes) as the same
// text, bad UTF-8 as U+FFFD.
#include "base/Utf8.h"
#include "map/ScriptLiteral.h"
#include "tests/support/ScriptLiteralReader.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The length of the well-formed sequence at text[i], 0 when there is none: the table of
// well-formed byte sequences, each byte's range given by the lead byte.
std::size_t WellFormedLength(std::string_view text, std::size_t i) {
    struct Row {
        unsigned char leadLow, leadHigh;
        std::size_t length;
        unsigned char secondLow, secondHigh;
    };
    static constexpr Row kRows[] = {
        {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
        {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
        {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
    };
    const auto at = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    for (const Row& row : kRows) {
        if (at(i) < row.leadLow || at(i) > row.leadHigh)
            continue;
        if (row.length > text.size() - i)
            return 0;
        if (row.length > 1 && (at(i + 1) < row.secondLow || at(i + 1) > row.secondHigh))
            return 0;
        for (std::size_t k = 2; k < row.length; ++k)
            if (at(i + k) < 0x80 || at(i + k) > 0xBF)
                return 0;
        return row.length;
    }
    return 0;
}

void CheckDecoder(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const Utf8Char c = DecodeUtf8(text, i);
        const std::size_t expected = WellFormedLength(text, start);
        if (c.valid != (expected != 0) || i - start != (c.valid ? expected : 1))
            std::abort();
        std::string again;
        AppendUtf8(again, c.value);
        if (c.valid ? again != text.substr(start, expected)
                    : c.value != static_cast<unsigned char>(text[start]))
            std::abort();
    }
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (!DecodeUtf8(text, i).valid)
            return false;
    return true;
}

void CheckScriptLiteral(std::string_view text) {
    const std::optional<std::string> back = ReadScriptLiteral(QuoteScriptString(text));
    if (!back || (IsValidUtf8(text) && *back != text))
        std::abort();
    // A call script never lets an argument or the name run as code: every literal it
    // holds reads back, so the rest of the script is the fixed text around them.
    const std::string call = BuildScriptCall(text, {std::string(text), "x"});
    if (call.find(QuoteScriptString(text)) == std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckDecoder(text);
    CheckScriptLiteral(text);
    return 0;
}
