// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/CameraChannels.h"

#include "app/playlist/MovieCreationTime.h"
#include "app/playlist/PlayList.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Prefix put before every case's names and stripped again by Describe, so expected strings stay
// short.
const std::string kCard = "/card/";

// "F:name R:name@+2000 | F:other": recordings in order, each channel's letter, its path
// under the card and its offset where there is one.
std::string Describe(const std::vector<Recording>& recordings) {
    std::string text;
    for (const Recording& recording : recordings) {
        if (!text.empty()) {
            text += " | ";
        }
        for (std::size_t i = 0; i < recording.channels.size(); ++i) {
            const ChannelFile& channel = recording.channels[i];
            if (i > 0) {
                text += ' ';
            }
            text += ChannelLetter(channel.channel);
            text += ':';
            // The prefix is cut only where its last occurrence is at position 0; here each path
            // holds it once, so "/card/Front/MOV0001.MP4" prints as "Front/MOV0001.MP4".
            text += channel.path.substr(channel.path.rfind(kCard) == 0 ? kCard.size() : 0);
            // An offset of zero is left out, so the first channel and any channel starting in the
            // same second print bare, as in the running-number case.
            if (channel.offsetMs != 0) {
                text += "@" + std::to_string(channel.offsetMs);
            }
        }
    }
    return text;
}

// One grouping case: a label shown when it fails, the names to group and the expected Describe
// output.
struct GroupCase {
    const char* family;
    std::vector<std::string> names; // under /card/
    const char* grouped;            // as Describe writes it; a movie without partners shows as F:
};

TEST(CameraChannels, GroupsTheChannelsOfOneMomentByNameAndFolder) {
    // Cameras whose names carry no clock: the movies' own start times.
    const std::map<std::string, std::int64_t> starts = {
        {"/card/ExteriorView/EVT0001.MP4", 1000},
        {"/card/InternalView/EVT0001.MP4", 1001},
        {"/card/Front/MOV0001.MP4", 500},
        {"/card/Back/MOV0001.MP4", 502},
        {"/card/Inside/MOV0001.MP4", 501},
        {"/card/CLIP0001A.MP4", 700},
        {"/card/CLIP0001B.MP4", 701},
    };
    // Paths not in the map get no time. The times are in seconds: ExteriorView at 1000 and
    // InternalView at 1001 give I@1000, and Front 500, Back 502, Inside 501 give R@2000 and
    // I@1000.
    const MovieStartReader readStart = [&](const std::string& path) -> std::optional<std::int64_t> {
        const auto found = starts.find(path);
        return found == starts.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
    };
    // Pairing A with B needs the same name, so CLIP0002A finds no partner in CLIP0004B, and
    // timestamped A and B names a second apart stay separate. A path listed twice appears only
    // once in its recording.
    const GroupCase cases[] = {
        {"running number per file, same second",
         {"2024_0101_120000_0001F.MP4", "2024_0101_120000_0002R.MP4"},
         "F:2024_0101_120000_0001F.MP4 R:2024_0101_120000_0002R.MP4"},
        {"rear starts two seconds late",
         {"20240101_120000_F.MP4", "20240101_120002_R.MP4"},
         "F:20240101_120000_F.MP4 R:20240101_120002_R.MP4@2000"},
        {"normal-recording marks, rear a second late",
         {"REC_2024_01_01_12_00_00_NF.MP4", "REC_2024_01_01_12_00_01_NR.MP4"},
         "F:REC_2024_01_01_12_00_00_NF.MP4 R:REC_2024_01_01_12_00_01_NR.MP4@1000"},
        {"three channels, cabin listed first",
         {"20240101120001I.MP4", "20240101120000R.MP4", "20240101120000F.MP4"},
         "F:20240101120000F.MP4 R:20240101120000R.MP4 I:20240101120001I.MP4@1000"},
        {"two-digit year",
         {"FILE240101-120000F.MP4", "FILE240101-120001R.MP4"},
         "F:FILE240101-120000F.MP4 R:FILE240101-120001R.MP4@1000"},
        {"two moments a minute apart",
         {"20240101_120000_F.MP4", "20240101_120001_R.MP4", "20240101_120100_F.MP4", "20240101_120102_R.MP4"},
         "F:20240101_120000_F.MP4 R:20240101_120001_R.MP4@1000 | F:20240101_120100_F.MP4 "
         "R:20240101_120102_R.MP4@2000"},
        {"front and rear folders",
         {"Front/20240101_120000.MP4", "Rear/20240101_120001.MP4"},
         "F:Front/20240101_120000.MP4 R:Rear/20240101_120001.MP4@1000"},
        {"exterior and internal views, times from the movies",
         {"ExteriorView/EVT0001.MP4", "InternalView/EVT0001.MP4"},
         "F:ExteriorView/EVT0001.MP4 I:InternalView/EVT0001.MP4@1000"},
        {"front, back and inside folders",
         {"Back/MOV0001.MP4", "Front/MOV0001.MP4", "Inside/MOV0001.MP4"},
         "F:Front/MOV0001.MP4 R:Back/MOV0001.MP4@2000 I:Inside/MOV0001.MP4@1000"},
        {"A and B of the same name",
         {"CLIP0001A.MP4", "CLIP0001B.MP4"},
         "F:CLIP0001A.MP4 R:CLIP0001B.MP4@1000"},
        {"A without its B, and A and B of other numbers",
         {"CLIP0002A.MP4", "CLIP0003A.MP4", "CLIP0004B.MP4"},
         "F:CLIP0002A.MP4 | F:CLIP0003A.MP4 | F:CLIP0004B.MP4"},
        {"A and B a second apart are no pair",
         {"20240101_120000A.MP4", "20240101_120001B.MP4"},
         "F:20240101_120000A.MP4 | F:20240101_120001B.MP4"},
        {"a lone front channel", {"20240101_120000_F.MP4"}, "F:20240101_120000_F.MP4"},
        {"a lone rear folder", {"Rear/20240101_120000.MP4"}, "F:Rear/20240101_120000.MP4"},
        {"channels in unrelated folders",
         {"a/20240101_120000_F.MP4", "b/20240101_120000_R.MP4"},
         "F:a/20240101_120000_F.MP4 | F:b/20240101_120000_R.MP4"},
        {"too far apart to be one moment",
         {"20240101_120000_F.MP4", "20240101_120030_R.MP4"},
         "F:20240101_120000_F.MP4 | F:20240101_120030_R.MP4"},
        {"plain movies and words ending in a mark letter",
         {"holiday.mp4", "BRIDGE.MP4", "CAR.MP4", "MOVIE_R.MP4"},
         "F:holiday.mp4 | F:BRIDGE.MP4 | F:CAR.MP4 | F:MOVIE_R.MP4"},
        {"the same path twice",
         {"20240101_120000_F.MP4", "20240101_120000_F.MP4", "20240101_120000_R.MP4"},
         "F:20240101_120000_F.MP4 R:20240101_120000_R.MP4"},
    };
    for (const GroupCase& c : cases) {
        std::vector<std::string> paths;
        for (const std::string& name : c.names) {
            paths.push_back(kCard + name);
        }
        // The label is printed on failure because all cases share one test.
        EXPECT_EQ(Describe(GroupCameraChannels(paths, readStart)), c.grouped) << c.family;
    }
}

// A single channel gets no remark, so only recordings of two or more channels name their letters,
// joined by '+'.
TEST(CameraChannels, RemarksNameTheChannels) {
    EXPECT_EQ(ChannelRemarks({}), "");
    EXPECT_EQ(ChannelRemarks({{"/f.mp4", CameraChannel::Front, 0}}), "");
    EXPECT_EQ(ChannelRemarks({{"/f", CameraChannel::Front, 0}, {"/r", CameraChannel::Rear, 0}}), "F+R");
    EXPECT_EQ(ChannelRemarks({{"/f", CameraChannel::Front, 0},
                              {"/r", CameraChannel::Rear, 0},
                              {"/i", CameraChannel::Interior, 0}}),
              "F+R+I");
}

// No start reader is given, since these names carry their own times. holiday.mp4 has no partner,
// so it becomes the second item on its own.
TEST(CameraChannels, ARecordingIsOneItemOfThePlaylist) {
    CPlayList list;
    const auto recordings = GroupCameraChannels(
        {"/card/20240101_120000_F.MP4", "/card/20240101_120002_R.MP4", "/card/holiday.mp4"}, nullptr);
    for (const Recording& recording : recordings) {
        EXPECT_TRUE(list.AddRecording(recording));
    }
    // The front and rear files make one item, not two, so the lone movie sits at index 1.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_STREQ(list.GetItemPath(0), "/card/20240101_120000_F.MP4");
    const std::vector<ChannelFile> channels = list.GetItemChannels(0);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].path, "/card/20240101_120002_R.MP4");
    EXPECT_EQ(channels[1].offsetMs, 2000);
    // A movie without partners lists no channels, and an index past the end also gives an empty
    // list rather than failing.
    EXPECT_TRUE(list.GetItemChannels(1).empty());
    EXPECT_TRUE(list.GetItemChannels(2).empty());
}

// The test needs ffmpeg on the PATH to make a one-second movie with a known creation time.
TEST(MovieCreationTime, ReadsTheMovieHeaderAndNothingFromAFileWithout) {
    TempDir dir;
    const std::string movie = (dir.path() / "clip.mp4").string();
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 1 -c:v mpeg4 "
                                "-metadata creation_time=2024-01-01T12:00:02Z '" +
                                movie + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // 2024-01-01 12:00:02 in seconds since 1904-01-01.
    EXPECT_EQ(ReadMovieCreationTime(movie), std::optional<std::int64_t>(3786955202));

    // Cut short before its movie header, or no movie at all: no time.
    const std::string cut = (dir.path() / "cut.mp4").string();
    std::filesystem::copy_file(movie, cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    const std::string text = (dir.path() / "notes.mp4").string();
    std::ofstream(text) << "not a movie";
    // A FIFO named like a movie, with no writer: answered at once, not waited on.
    const std::string fifo = (dir.path() / "fifo.mp4").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Every kind of unreadable input, the missing file included, must give no time.
    for (const std::string& path : {cut, text, fifo, (dir.path() / "missing.mp4").string()}) {
        EXPECT_EQ(ReadMovieCreationTime(path), std::nullopt) << path;
    }
}

} // namespace
