#include "PathCompare.h"

#include "Utf8.h"

#include <cstddef>

namespace {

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
        const Utf8Char x = DecodeUtf8(a, i);
        const Utf8Char y = DecodeUtf8(b, j);
        if (x.valid != y.valid) {
            return false;
        }
        if (x.valid ? FoldCase(x.value) != FoldCase(y.value) : x.value != y.value) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}
