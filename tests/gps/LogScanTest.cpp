// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The log's fields are read by hand for speed; these compare them with the C library
// calls they stand for, on awkward text.
#include "gps/GpsLog.h"
#include "gps/GpsTrack.h"
#include "gps/LogNumber.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <locale.h>
#include <random>
#include <string>

namespace {

double CStrtod(const std::string& text) {
    // The "C" locale is made once and kept, so '.' is the decimal point whatever locale the
    // process runs in.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text.c_str(), nullptr, c);
}

::testing::AssertionResult SameBits(const std::string& text) {
    const double mine = ParseLogNumber(text);
    const double theirs = CStrtod(text);
    // Comparing bits makes -0 against +0 and different NaN payloads count as mismatches; == would
    // take -0 for 0 and never match two NaNs.
    if (std::memcmp(&mine, &theirs, sizeof mine) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\": " << mine << " vs strtod " << theirs;
}

TEST(ParseLogNumber, MatchesStrtodOnAwkwardNumbers) {
    const char* cases[] = {
        "22.533333",
        "114.050000,E",
        "-0",
        "+0",
        "-0.0",
        "0",
        "",
        " ",
        "-",
        "+",
        ".",
        "-.",
        "+-5",
        "-+5",
        "--1",
        " \t\v\f\r 7.25",
        "1e999",
        "-1e999",
        "1e-999",
        "-1e-999",
        "4.9e-324",
        "2.4e-324",
        "2.5e-324",
        "2.2250738585072011e-308",
        "1.7976931348623157e308",
        "1.7976931348623159e308",
        "179769313486231580793e288",
        "nan",
        "-nan",
        "NaN",
        "nan(123)",
        "nan(0x7)",
        "NAN(abc_9)",
        "nan(",
        "inf",
        "-inf",
        "Infinity",
        "-INFINITY",
        "infinit",
        "in",
        "0x1.8p3",
        "-0X1P-2",
        "0x",
        "0xg",
        "0x.8",
        "0x1p99999",
        ".5",
        "5.",
        "5.e3",
        "1e",
        "1e+",
        "1e-",
        "1E5",
        "1,5",
        "12,34",
        "9007199254740993",
        "9007199254740993.000001",
        "0.1",
        "0.30000000000000004",
        "123456789012345678901234567890",
        "0.000000000000000000000000000000000000000000000001",
        "00000000000000000000000000000000000000000000000000022.5",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.000000000000000111022302462515654042363166809082031250000000001",
        "  -114.05 ",
        "22.5abc",
        "e5",
        "x1",
    };
    for (const char* text : cases)
        EXPECT_TRUE(SameBits(text));
}

TEST(ParseLogNumber, MatchesStrtodOnRandomText) {
    // A fixed seed makes the 200,000 texts the same on every run.
    std::mt19937 random(12345);
    const std::string alphabet = "0123456789.+-eExXpPinfaINFA ()_,\t";
    for (int i = 0; i < 200000; ++i) {
        // Lengths run from 0 to 23 characters.
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        // ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_TRUE(SameBits(text));
    }
}

TEST(ParseLogNumber, NeverReadsPastItsText) {
    // "1.5" then more digits that belong to the next field, not to this number
    const std::string text = "1.5999";
    // The view's three bytes sit inside a longer string, so reading on to the terminating zero
    // would give 1.5999.
    EXPECT_EQ(ParseLogNumber(std::string_view(text).substr(0, 3)), 1.5);
    EXPECT_EQ(ParseLogNumber(std::string_view(text).substr(0, 0)), 0.0);
}

int ScanfDate(const std::string& text) {
    int d = 0, m = 0, y = 0;
    std::sscanf(text.c_str(), "%02d.%02d.%02d", &d, &m, &y);
    // Fields scanf does not read stay 0; "01.02.15" packs as ((2000 + 15) × 16 + 2) × 32 + 1 =
    // 1031745, and empty text gives 1024000.
    return ((2000 + y) * 16 + m) * 32 + d;
}

int ScanfTime(const std::string& text) {
    int h = 0, m = 0, s = 0;
    std::sscanf(text.c_str(), "%2d:%02d:%02d", &h, &m, &s);
    // "10:20:30" gives 10 × 3600 + 20 × 60 + 30 = 37230.
    return h * 3600 + m * 60 + s;
}

TEST(ParseLogDateAndTime, MatchScanf) {
    const char* cases[] = {
        "01.02.15",   "01.02.15 10:20:30",
        "1.2.3",      " 1. 2. 3",
        "\t01.02.15", "01.02",
        "01",         "",
        "ab.cd.ef",   "01-02-15",
        "-1.-2.-3",   "+1.+2.+3",
        "123.456",    "12345678",
        "01..02",     "-.1.1",
        "1 .2.3",     "99.99.99",
        "09.08.7x",   "00.00.00",
        "1.2.",       "1.2. ",
        " 9:05:07",   "10:20:30",
        "10:20",      "-1:00:00",
        "1:2:3",      "12:34:567",
        "::",         "9 :1:1",
        " 10:20:30",  "+9:+9:+9",
    };
    for (const char* text : cases) {
        // Each text is tried both as a date and as a time.
        EXPECT_EQ(ParseLogDate(text), ScanfDate(text)) << '"' << text << '"';
        EXPECT_EQ(ParseLogTime(text), ScanfTime(text)) << '"' << text << '"';
    }
}

TEST(ParseLogDateAndTime, RandomTextMatchesScanf) {
    std::mt19937 random(777);
    const std::string alphabet = "0123456789.:+- \tx";
    for (int i = 0; i < 100000; ++i) {
        std::string text(random() % 12, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        ASSERT_EQ(ParseLogDate(text), ScanfDate(text)) << '"' << text << '"';
        ASSERT_EQ(ParseLogTime(text), ScanfTime(text)) << '"' << text << '"';
    }
}

TEST(ParseLogDateAndTime, RecordsOfRandomLinesMatchScanf) {
    // The reader takes a shortcut for the camera's usual "DD.MM.YY HH:MM:SS": it must
    // give what the general scan gives, on usual lines and on near misses alike.
    std::mt19937 random(4242);
    const std::string alphabet = "0123456789.:.:0123456789 -+x";
    for (int i = 0; i < 100000; ++i) {
        std::string line(8 + random() % 12, ' ');
        for (char& c : line)
            c = alphabet[random() % alphabet.size()];
        // Even iterations force the usual "01.02.15 " prefix, so the shortcut runs on them; odd
        // ones are free text.
        if (i % 2 == 0)
            line.replace(0, 8, "01.02.15"), line[8] = ' ';
        // behind a first line at 00:00:00, so that the second record keeps its time of day
        CGpsTrack track;
        ParseGpsLog(track, "01.02.15 00:00:00\n" + line);
        // Both lines must become records whatever the second holds.
        ASSERT_EQ(track.count, 2);
        const std::size_t space = line.find(' ');
        // The expected time is scanned from just after the first space, or 0 when the line has
        // none.
        const int time = space == std::string::npos ? 0 : ScanfTime(line.substr(space + 1));
        ASSERT_EQ(track.records[1].dateCode, ScanfDate(line)) << '"' << line << '"';
        ASSERT_EQ(track.records[1].timeSeconds, time) << '"' << line << '"';
    }
}

TEST(FieldAfter, CountsSeparatorsWithinTheLineFromItsSecondCharacter) {
    struct Case {
        const char* line;
        int n;
        char separator;
        const char* expected;
    };
    const Case cases[] = {
        {"01.02.15 10:20:30 A 22.5,N,114.0,E", 3, ' ', "22.5,N,114.0,E"},
        {"01.02.15 10:20:30 A 22.5,N,114.0,E", 1, ',', "N,114.0,E"},
        {"01.02.15 10:20:30 A 22.5,N,114.0,E", 3, ',', "E"},
        {"01.02.15 10:20:30 A 22.5,N,114.0,E", 4, ',', ""},
        {",a,b", 1, ',', "b"}, // a separator at the line's first character is never counted
        {"a,", 1, ',', ""},
        {"a", 1, ',', ""},
        {"", 1, ',', ""},
        {"a,b", 0, ',', ",b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldAfter(c.line, c.n, c.separator), c.expected) << c.line << " / " << c.n;
}

} // namespace
