#include "PathCompare.h"

#include <cstddef>

namespace {

// One code point read from UTF-8. A byte that does not start a well-formed sequence is
// returned on its own, marked invalid, so it only ever equals the same byte.
struct CodePoint {
    char32_t value;
    bool valid;
};

CodePoint Decode(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return {lead, true};
    }
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    }
    if (length == 0 || i + length > s.size()) {
        ++i;
        return {lead, false};
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return {lead, false};
        }
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return {lead, false};
    }
    i += length;
    return {value, true};
}

char32_t FoldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c + 0x20;
    }
    if (c < 0xC0) {
        return c;
    }
    if (c <= 0xDE && c != 0xD7) { // Latin-1 capitals, not the multiplication sign
        return c + 0x20;
    }
    if (c == 0x130 || c == 0x131) { // dotted capital I and dotless small i pair with plain i and I
        return c;
    }
    if (c >= 0x100 && c <= 0x137) { // Latin Extended-A: capital even, small odd
        return c | 1;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) { // capital odd, small even
        return (c & 1) ? c + 1 : c;
    }
    if (c >= 0x14A && c <= 0x177) {
        return c | 1;
    }
    if (c == 0x178) { // Y with diaeresis pairs with U+00FF
        return 0xFF;
    }
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) { // Greek, Cyrillic
        return c + 0x20;
    }
    if (c == 0x3C2) { // final sigma
        return 0x3C3;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    return c;
}

} // namespace

bool PathsEqualIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const CodePoint x = Decode(a, i);
        const CodePoint y = Decode(b, j);
        if (x.valid != y.valid) {
            return false;
        }
        if (x.valid ? FoldCase(x.value) != FoldCase(y.value) : x.value != y.value) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}
