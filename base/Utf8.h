// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One character read from UTF-8 text.
struct Utf8Char {
    char32_t value; // the code point; for an invalid byte, that byte
    bool valid;     // false for a byte that starts no well-formed sequence
};

// Reads the character at text[i] (i < text.size()) and moves i past it. A byte that does
// not start a well-formed sequence (a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF, a sequence cut short) is read alone and marked invalid,
// so reading goes on at the byte after it.
Utf8Char DecodeUtf8(std::string_view text, std::size_t& i);

// Appends the UTF-8 form of a code point (U+0000 ... U+10FFFF, surrogates excluded).
void AppendUtf8(std::string& text, char32_t value);
