// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/ScriptLiteral.h"

#include "base/Utf8.h"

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
        // Bytes that are not UTF-8 read back as U+FFFD.
        const Utf8Char c = DecodeUtf8(text, i);
        const char32_t cp = c.valid ? c.value : 0xFFFD;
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
