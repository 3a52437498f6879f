// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog's text: its filter turned into Qt's name filters, the name box's text of
// a selection split into the full paths of the chosen files, and the folder it starts in.
#include "app/filedialog/FileDialogFilter.h"
#include "app/filedialog/QuotedNames.h"
#include "app/filedialog/StartFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> AllPaths(std::string_view folder, std::string_view text) {
    const std::string names = SplitQuotedNames(text);
    std::vector<std::string> paths;
    for (POSITION position = FirstNamePosition(names); position;)
        paths.push_back(NextPathName(folder, names, position));
    return paths;
}

TEST(FileDialogFilter, EitherCasePatternsMatchAMovieWhateverTheCaseOfItsName) {
    EXPECT_EQ(ToQtNameFilters("Movie File(*.mp4)|*.mp4|Movie File(*.mov)|*.mov|All File(*.*)|*.*||", true),
              (std::vector<std::string>{"Movie File(*.mp4) (*.[mM][pP]4)",
                                        "Movie File(*.mov) (*.[mM][oO][vV])", "All File(*.*) (*)"}));
    EXPECT_EQ(ToQtNameFilters("Clips|*.mp4; *.MOV;|Empty||ignored|*|", true),
              (std::vector<std::string>{"Clips (*.[mM][pP]4 *.[mM][oO][vV])"}));
    EXPECT_EQ(ToQtNamePattern("CLIP?.[mM]*", true), "[cC][lL][iI][pP]?.[mM]*");
    EXPECT_EQ(ToQtNamePattern("*.*", true), "*");
    EXPECT_EQ(ToQtNamePattern("*.MOV", false), "*.MOV");
}

TEST(FileDialogFilter, TheOpenDialogListsEveryMovieFirstThenTheClassicChoices) {
    EXPECT_EQ(
        ToQtNameFilters(kOpenMovieFilter, true),
        (std::vector<std::string>{"Movies (*.mov *.mp4 *.avi *.mkv *.ts *.MOV *.MP4 *.AVI *.MKV *.TS) "
                                  "(*.[mM][oO][vV] *.[mM][pP]4 *.[aA][vV][iI] *.[mM][kK][vV] *.[tT][sS])",
                                  "Movie File(*.mp4) (*.[mM][pP]4)", "Movie File(*.mov) (*.[mM][oO][vV])",
                                  "All File(*.*) (*)"}));
    // Without either case, the capitals stay patterns of their own.
    EXPECT_EQ(ToQtNameFilters("Clips|*.ts;*.TS;*.ts||"), std::vector<std::string>{"Clips (*.ts *.TS)"});
}

TEST(StartFolder, TheRememberedFolderOrTheNearestOneAboveThatIsThere) {
    TempDir dir;
    dir.Write("card/DCIM/100MEDIA/AMBA0001.MOV", "x");
    const std::string root = dir.path().string();
    const struct {
        std::string remembered, start;
    } rows[] = {
        {root + "/card/DCIM/100MEDIA", root + "/card/DCIM/100MEDIA"},
        {root + "/card/DCIM/100MEDIA/", root + "/card/DCIM/100MEDIA/"},
        {root + "/card/DCIM/./100MEDIA/../100MEDIA", root + "/card/DCIM/100MEDIA"},
        {root + "/card/DCIM/101MEDIA", root + "/card/DCIM"}, // a folder the camera has not made again
        {root + "/gone/DCIM/100MEDIA/", root},               // the card taken out
        {root + "/card/DCIM/100MEDIA/AMBA0001.MOV", root + "/card/DCIM/100MEDIA"}, // a file, not a folder
        {"/", "/"},
        {"", ""},
        {"relative/folder", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(StartFolder(row.remembered), row.start) << row.remembered;
}

TEST(QuotedNames, TheNameBoxTextBecomesFolderSlashNameForEachName) {
    const struct {
        std::string text;
        std::vector<std::string> paths;
    } cases[] = {
        {R"("AMBA0001.MOV" "AMBA0002.MOV")", {"/card/AMBA0001.MOV", "/card/AMBA0002.MOV"}},
        {R"("a.mp4" "b.mp4"   )", {"/card/a.mp4", "/card/b.mp4"}}, // blanks after the last quote
        {R"("a.mp4")", {"/card/a.mp4"}},
        {"AMBA0001.MOV", {"/card/AMBA0001.MOV"}}, // one name, unquoted: its first letter stays
        {"a b.mp4 ", {"/card/a b.mp4 "}},         // one name keeps its blanks
        {R"("a b.mp4 " " c.mp4")", {"/card/a b.mp4 ", "/card/ c.mp4"}},
        {R"("say "hi".mp4" "x.mp4")", {"/card/say \"hi\".mp4", "/card/x.mp4"}}, // quotes inside a name
        {R"("a.mp4"  "b.mp4")", {"/card/a.mp4", "/card/b.mp4"}},                // two blanks between names
        {R"("a.mp4" "" "b.mp4")", {"/card/a.mp4", "/card/b.mp4"}},              // an empty name names nothing
        {R"("/elsewhere/c.mov" "d.mov")", {"/elsewhere/c.mov", "/card/d.mov"}}, // typed with its folder
        {"line\nbreak.mp4", {"/card/line\nbreak.mp4"}},
        {"\"caf\xe9.mov\" \"\xff\xfe.mp4\"", {"/card/caf\xe9.mov", "/card/\xff\xfe.mp4"}}, // not UTF-8
        {"\"", {"/card/\""}},
        {"", {}},
        {"\"\"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllPaths("/card", c.text), c.paths) << c.text;

    EXPECT_EQ(AllPaths("/", R"("a" "b")"), (std::vector<std::string>{"/a", "/b"}));
}

TEST(QuotedNames, ASelectionOfSeveralHundredNamesGivesEveryPathWhole) {
    // Much longer than a name buffer of one path, with names of every length up to 255 bytes.
    const std::string folder = "/media/user/CARD/DCIM/" + std::string(200, 'f');
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 700; ++i) {
        const std::string name =
            "AMBA" + std::to_string(i) + std::string(i % 240, 'x') + (i % 2 ? ".MOV" : ".mp4");
        text += (i ? " \"" : "\"") + name + "\"";
        expected.push_back(folder + "/" + name);
    }
    ASSERT_GT(text.size(), 80000u);
    EXPECT_EQ(AllPaths(folder, text), expected);
}

TEST(QuotedNames, APositionPastTheNamesEndsTheWalk) {
    const std::string names = SplitQuotedNames(R"("a" "b")");
    EXPECT_EQ(names, std::string("a\0b\0\0", 5));
    POSITION position = names.size() + 1;
    EXPECT_EQ(NextPathName("/f", names, position), "");
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(NextPathName("/f", names, position), "");
    EXPECT_EQ(FirstNamePosition(""), 0u);
}

} // namespace
