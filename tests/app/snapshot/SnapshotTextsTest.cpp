// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot names, the dialogs' filters and the choice of language.
#include "app/snapshot/SnapshotTexts.h"

#include "app/filedialog/FileDialogFilter.h"
#include "base/ChineseLocale.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The counter's current value is used and then incremented. Digits are padded to at least three,
// so 999 gives snapshot999 and 1000 gives snapshot1000. At INT32_MAX the name still reads
// 2147483647, and the counter wraps to INT32_MIN instead of failing.
TEST(SnapshotTextsTest, ProposedNamesCountUpFromSnapshot000) {
    std::int32_t counter = 0;
    EXPECT_EQ(TakeSnapshotName(counter), "snapshot000.bmp");
    EXPECT_EQ(TakeSnapshotName(counter), "snapshot001.bmp");
    EXPECT_EQ(counter, 2);
    counter = 999;
    EXPECT_EQ(TakeSnapshotName(counter), "snapshot999.bmp");
    EXPECT_EQ(TakeSnapshotName(counter), "snapshot1000.bmp");
    counter = INT32_MAX;
    EXPECT_EQ(TakeSnapshotName(counter), "snapshot2147483647.bmp");
    EXPECT_EQ(counter, INT32_MIN);
}

// Each "label|patterns" pair becomes "label (patterns)", with ';' turned into spaces and "*.*"
// turned into "*". A label's own "(*.bmp)" is kept.
TEST(SnapshotTextsTest, ClassicFiltersBecomeQtNameFilters) {
    using Filters = std::vector<std::string>;
    EXPECT_EQ(ToQtNameFilters(kSnapshotFilter.english), Filters{"Bitmap files(*.bmp) (*.bmp)"});
    EXPECT_EQ(ToQtNameFilters(kSnapshotFilter.chinese), Filters{"位图文件(*.bmp) (*.bmp)"});
    EXPECT_EQ(ToQtNameFilters(kMovieCopyFilter), (Filters{"Movie File(*.mov) (*.mov)", "All File(*.*) (*)"}));
    // The first empty field ends the list, so "Text" and the "ignored" pair after it are dropped.
    EXPECT_EQ(ToQtNameFilters("Movies|*.mov;*.mp4|Text||ignored|*.x"), (Filters{"Movies (*.mov *.mp4)"}));
    // Empty input gives no filters at all.
    EXPECT_EQ(ToQtNameFilters(""), Filters{});
}

// OutputFileFailedText puts a header line first, then "path: reason". CopyNotMadeText gives EEXIST
// a sentence of its own with no strerror text; other errors put "The copy was not made." before
// "path: reason". The strerror text is expected as it comes, even in the Chinese rows.
TEST(SnapshotTextsTest, FailuresNameTheFileAndTheReasonInEitherLanguage) {
    const struct {
        std::string text, expected;
    } rows[] = {
        {OutputFileFailedText(false, "/card/x.bmp", EACCES),
         "Failed to create output file\n/card/x.bmp: " + std::string(std::strerror(EACCES))},
        {OutputFileFailedText(true, "/card/x.bmp", ENOSPC),
         "无法创建输出文件\n/card/x.bmp: " + std::string(std::strerror(ENOSPC))},
        {CopyNotMadeText(false, "/v/TRIP.MOV", EEXIST),
         "The file already exists:\n/v/TRIP.MOV\nThe copy was not made."},
        {CopyNotMadeText(true, "/v/TRIP.MOV", EEXIST), "文件已存在：\n/v/TRIP.MOV\n未保存副本。"},
        {CopyNotMadeText(false, "/v/TRIP.MOV", EROFS),
         "The copy was not made.\n/v/TRIP.MOV: " + std::string(std::strerror(EROFS))},
        {CopyNotMadeText(true, "/v/TRIP.MOV", ENOENT),
         "未保存副本。\n/v/TRIP.MOV: " + std::string(std::strerror(ENOENT))},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, row.expected);
}

// The fixture lets each test rewrite the three locale variables freely and gives the process its
// environment back afterwards.
class LocaleTest : public ::testing::Test {
protected:
    // Only variables that were set are saved; an unset one leaves no entry.
    void SetUp() override {
        for (const char* name : kVariables)
            if (const char* value = std::getenv(name))
                m_saved.emplace_back(name, value);
    }
    void TearDown() override {
        // Clearing all three first means a variable that was unset before the test ends up unset
        // again, since only saved ones are restored.
        Set(nullptr, nullptr, nullptr);
        for (const auto& [name, value] : m_saved)
            setenv(name.c_str(), value.c_str(), 1);
    }
    // Values go to kVariables by position, and a null value unsets its variable rather than
    // setting it empty.
    static void Set(const char* all, const char* messages, const char* lang) {
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(kVariables[i], values[i], 1);
            else
                unsetenv(kVariables[i]);
        }
    }
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// Only zh_CN counts, bare or followed by a '.' codeset or '@' modifier, plus plain "zh". Other
// regions, the empty name and "zh_CNX" do not, so the match must end right after zh_CN or continue
// with '.' or '@'.
TEST_F(LocaleTest, ChineseOnlyForChinaLocales) {
    struct Row {
        const char* name;
        bool chinese;
    } rows[] = {{"zh_CN", true},
                {"zh_CN.UTF-8", true},
                {"zh_CN.GB18030", true},
                {"zh_CN@pinyin", true},
                {"zh", true},
                {"zh_TW", false},
                {"zh_HK.UTF-8", false},
                {"zh_SG", false},
                {"en_US.UTF-8", false},
                {"C", false},
                {"POSIX", false},
                {"de_DE", false},
                {"", false},
                {"zh_CNX", false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsChineseChinaLocaleName(row.name), row.chinese) << row.name;
}

// Each Set call replaces all three variables, so every case starts from a known environment. With
// none set, the answer is not Chinese.
TEST_F(LocaleTest, TheMessagesLocaleOfTheEnvironmentDecides) {
    Set(nullptr, nullptr, "zh_CN.UTF-8");
    EXPECT_TRUE(IsChineseLocale());
    Set(nullptr, "en_US.UTF-8", "zh_CN.UTF-8");
    EXPECT_FALSE(IsChineseLocale()) << "LC_MESSAGES before LANG";
    Set("zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8");
    EXPECT_TRUE(IsChineseLocale()) << "LC_ALL before both";
    Set("", "", "zh_CN.UTF-8");
    EXPECT_TRUE(IsChineseLocale()) << "an empty variable counts as unset";
    Set(nullptr, nullptr, nullptr);
    EXPECT_FALSE(IsChineseLocale());
}

} // namespace
