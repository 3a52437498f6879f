#include "ScriptLiteral.h"

#include <gtest/gtest.h>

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

TEST(BuildScriptCall, NameIsLookedUpAndArgumentsQuoted) {
    EXPECT_EQ(BuildScriptCall("moveTo", {"22.533333", "114.050000"}),
              "(function(){var f=window[\"moveTo\"];if(typeof f!=='function')return 0;"
              "try{var r=f.call(window,\"22.533333\",\"114.050000\");return r===undefined?[1]:[1,r];}"
              "catch(e){return [2];}})()");
    const std::string call = BuildScriptCall("x\"]+alert(1)+[\"", {});
    EXPECT_NE(call.find("window[\"x\\u0022]+alert(1)+[\\u0022\"]"), std::string::npos) << call;
}

} // namespace
