// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/ScriptLiteral.h"

#include "tests/support/ScriptLiteralReader.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(QuoteScriptString, EscapesAllButPlainAscii) {
    struct Case {
        std::string text;
        const char* literal;
    };
    const Case cases[] = {
        {"22.533333", R"("22.533333")"},
        {"", R"("")"},
        {"a\"b'c\\d", R"("a\u0022b\u0027c\u005Cd")"},
        {"</script>", R"("\u003C/script\u003E")"},
        {"x&y", R"("x\u0026y")"},
        {"\n\r\t", R"("\u000A\u000D\u0009")"},
        {std::string("\0\x7f", 2), R"("\u0000\u007F")"},
        {"\xC3\xA9\xE4\xB8\xAD", R"("\u00E9\u4E2D")"},
        {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"}, // line terminators to older scripts
        {"\xF0\x9F\x9A\x97", R"("\uD83D\uDE97")"},         // a surrogate pair
        // Not UTF-8: each bad byte becomes U+FFFD, the good bytes after it stay.
        {"\377a", R"("\uFFFDa")"},
        {"\xC3", R"("\uFFFD")"},                               // cut short at the end
        {"\344\270a", R"("\uFFFD\uFFFDa")"},                   // cut short before a plain byte
        {"\xC0\xAF", R"("\uFFFD\uFFFD")"},                     // overlong "/"
        {"\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")"},           // a lone surrogate
        {"\xF4\x90\x80\x80", R"("\uFFFD\uFFFD\uFFFD\uFFFD")"}, // past U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteScriptString(c.text), c.literal) << c.literal;
}

// Whatever the name and the arguments, the call holds each of them only as a string literal
// that reads back as the text given, in order; the script around the literals is the same
// fixed text for every call, so nothing given can become code. (What the script does on the
// page is tested on a real browser.)
TEST(BuildScriptCall, NameAndArgumentsAreOnlyLiteralsThatReadBack) {
    const std::vector<std::string> texts = {
        "moveTo",
        "22.533333",
        "",
        "a\"b'c\\d",
        "</script><script>x()</script>",
        "x\"]+alert(1)+[\"",
        "\n\r\xE2\x80\xA8",
        "${1}`",
        "\xE4\xB8\xAD\xF0\x9F\x9A\x97",
    };
    std::optional<std::string> skeleton;
    for (const std::string& name : texts) {
        const std::string call = BuildScriptCall(name, texts);
        std::vector<std::string> literals;
        std::string around;
        for (std::size_t at = 0; at < call.size();) {
            if (call[at] != '"') {
                EXPECT_TRUE(call[at] >= 0x20 && call[at] <= 0x7E) << "plain ASCII: " << call;
                around += call[at++];
                continue;
            }
            const std::size_t end = call.find('"', at + 1);
            ASSERT_NE(end, std::string::npos) << call;
            literals.push_back(call.substr(at, end + 1 - at));
            around += "\"\"";
            at = end + 1;
        }
        ASSERT_EQ(literals.size(), texts.size() + 1) << call;
        EXPECT_EQ(ReadScriptLiteral(literals[0]), name);
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(ReadScriptLiteral(literals[i + 1]), texts[i]) << "argument " << i;
        if (!skeleton)
            skeleton = around;
        EXPECT_EQ(around, *skeleton) << "with the name " << literals[0];
    }
}

} // namespace
