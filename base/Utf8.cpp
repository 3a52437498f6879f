// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Utf8.h"

// The lead byte gives the length and its payload bits, and each continuation byte adds six bits:
// E4 B8 AD builds 0x04, then 0x138, then U+4E2D, and i moves by 3.
Utf8Char DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return {lead, true};
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The least value each length may carry: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    }
    const Utf8Char invalid{lead, false};
    // Length 0 means a continuation byte or a lead of F8 and above; the size test, which cannot
    // underflow since i < size, catches a sequence the text cuts short.
    if (length == 0 || length > text.size() - i) {
        ++i;
        return invalid;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is read next and
            // may start a character of its own.
            ++i;
            return invalid;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return invalid;
    }
    i += length;
    return {value, true};
}

// The range of value picks the length: U+4E2D, below 0x10000, takes three bytes, E4 B8 AD.
void AppendUtf8(std::string& text, char32_t value) {
    if (value < 0x80) {
        text += char(value);
    } else if (value < 0x800) {
        text += char(0xC0 | (value >> 6));
        text += char(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        text += char(0xE0 | (value >> 12));
        text += char(0x80 | ((value >> 6) & 0x3F));
        text += char(0x80 | (value & 0x3F));
    } else {
        text += char(0xF0 | (value >> 18));
        text += char(0x80 | ((value >> 12) & 0x3F));
        text += char(0x80 | ((value >> 6) & 0x3F));
        text += char(0x80 | (value & 0x3F));
    }
}
