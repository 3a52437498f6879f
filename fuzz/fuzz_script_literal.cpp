// Arbitrary bytes as an argument of a page script call: the literal must be plain,
// safe ASCII that can never end early or close a <script> element, and must read back
// (as JavaScript reads \uXXXX escapes) as the same text, bad UTF-8 as U+FFFD.
#include "ScriptLiteral.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The literal's text as JavaScript sees it, back in UTF-8.
std::string ReadBack(std::string_view literal) {
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"')
        std::abort();
    std::string text;
    for (std::size_t i = 1; i + 1 < literal.size();) {
        const char c = literal[i];
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\'' || c == '<' || c == '>' || c == '&')
            std::abort();
        if (c != '\\') {
            text += c;
            ++i;
            continue;
        }
        if (literal.substr(i, 2) != "\\u" || i + 6 >= literal.size())
            std::abort();
        char32_t unit = std::strtoul(std::string(literal.substr(i + 2, 4)).c_str(), nullptr, 16);
        i += 6;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (literal.substr(i, 2) != "\\u")
                std::abort();
            const char32_t low = std::strtoul(std::string(literal.substr(i + 2, 4)).c_str(), nullptr, 16);
            if (low < 0xDC00 || low > 0xDFFF)
                std::abort();
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
        }
        AppendUtf8(text, unit);
    }
    return text;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0))
            return false;
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        const char32_t min = extra == 0 ? 0 : extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string back = ReadBack(QuoteScriptString(text));
    if (IsValidUtf8(text) && back != text)
        std::abort();
    // A call script never lets an argument or the name run as code: every literal it
    // holds reads back, so the rest of the script is the fixed text around them.
    const std::string call = BuildScriptCall(text, {std::string(text), "x"});
    if (call.find(QuoteScriptString(text)) == std::string::npos)
        std::abort();
    return 0;
}
