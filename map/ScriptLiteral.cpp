#include "ScriptLiteral.h"

#include <cstdint>

namespace {

void AppendUnit(std::string& out, unsigned unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(unit >> shift) & 0xF];
}

void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        AppendUnit(out, 0xD800 + (cp >> 10));
        AppendUnit(out, 0xDC00 + (cp & 0x3FF));
    } else {
        AppendUnit(out, cp);
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; U+FFFD for a malformed one
// (overlong forms and surrogates included), consuming a single byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t cp;
    char32_t min;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

bool IsPlain(char32_t cp) {
    if (cp < 0x20 || cp >= 0x7F)
        return false;
    switch (cp) {
    case '"':
    case '\\':
    case '\'':
    case '<':
    case '>':
    case '&':
        return false;
    default:
        return true;
    }
}

} // namespace

std::string QuoteScriptString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = DecodeUtf8(text, i);
        if (IsPlain(cp))
            out += char(cp);
        else
            AppendCodePoint(out, cp);
    }
    out += '"';
    return out;
}

std::string BuildScriptCall(std::string_view name, const std::vector<std::string>& args) {
    // The name is looked up as a property, never spliced in as code; the function runs
    // with the page's window as `this`, as a plain call from the page would.
    std::string script = "(function(){var f=window[" + QuoteScriptString(name) +
                         "];if(typeof f!=='function')return 0;try{var r=f.call(window";
    for (const std::string& arg : args) {
        script += ',';
        script += QuoteScriptString(arg);
    }
    script += ");return r===undefined?[1]:[1,r];}catch(e){return [2];}})()";
    return script;
}
