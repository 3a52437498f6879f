#include "PathCompare.h"
#include "PlayListTitle.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct TitleCase {
    const char* path;
    std::optional<std::string> title;
};

TEST(PlayListTitle, TakesTheFileNameWithoutFolderAndExtension) {
    const TitleCase cases[] = {
        {"/clips/CLIP0001.MOV", "CLIP0001"},
        {"/a.b/movie", "movie"}, // a dot in a folder is no extension
        {"/clips/a.b.mov", "a.b"},
        {"/clips/movie.", "movie"},
        {"movie.mp4", "movie"}, // no folder at all
        {"/clips/Fahrt über Land.mp4", "Fahrt über Land"},
        {"/clips/", std::nullopt}, // a folder, no name
        {"/clips/.hidden", std::nullopt},
        {"/clips/.mov", std::nullopt},
        {".", std::nullopt},
        {"/", std::nullopt},
        {"", std::nullopt},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(MakePlayListTitle(c.path), c.title) << c.path;
    }
}

struct CompareCase {
    const char* a;
    const char* b;
    bool equal;
};

TEST(PathsEqualIgnoringCase, FoldsLettersOnly) {
    const CompareCase cases[] = {
        {"/clips/CLIP0001.MOV", "/CLIPS/clip0001.mov", true},
        {"/fahrten/ÉTÉ/Ärger.mp4", "/Fahrten/été/ärger.MP4", true}, // Latin-1
        {"/Łódź/Ŷ", "/łÓDŹ/ŷ", true},                               // Latin Extended-A
        {"/ДОРОГА/ΟΔΟΣ", "/дорога/οδος", true},                     // Cyrillic, Greek
        {"/ΟΔΟΣ", "/οδος", true},
        {"/ΟΔΟΣ", "/οδοσ", true},
        {"/Ÿ", "/ÿ", true},
        {"/clip.mov", "/clip.mov ", false}, // lengths differ
        {"/clip", "/clip2", false},
        {"/a×b", "/a÷b", false},    // signs, not letters
        {"/İ", "/i", false},        // no simple pair
        {"/a\xff", "/a\xff", true}, // stray bytes match only themselves
        {"/a\xff", "/a\xfe", false},
        {"/a\xc3", "/a\xc3\xa9", false}, // cut sequence
        {"/a\xc3\x89", "/a\xc3\xa9", true},
        {"/a\xc0\x81", "/a\x01", false}, // overlong form is no character
        {"", "", true},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(PathsEqualIgnoringCase(c.a, c.b), c.equal) << c.a << " | " << c.b;
        EXPECT_EQ(PathsEqualIgnoringCase(c.b, c.a), c.equal) << c.b << " | " << c.a;
    }
}

} // namespace
