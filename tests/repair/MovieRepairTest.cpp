// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Movies cut short at several places inside their data, repaired and read back by FFmpeg:
// every picture whose bytes lay wholly before the cut is there, with its size, its place in
// presentation order and its key-frame mark; audio lasts as long as video.
#include "repair/MovieRepair.h"

#include "mp4/CutShortMovie.h"
#include "tests/repair/RepairClips.h"
#include "tests/support/PowerCutDisk.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using RepairClips::Packets;
using RepairClips::Quote;

// Where the copy is cut: four pictures in, at a non-key picture past the middle, or in the last
// picture.
enum class CutPoint { kEarly, kMidGop, kLastHalfWritten };

struct RepairCase {
    const CameraClip* clip;
    CutPoint cut;
};

// The clip name up to its first dot, plus the cut point; "a.mp4" cut at kMidGop gives "a_mid_gop".
// It names the test's folder and the test itself, and GoogleTest's parameter names may hold only
// letters, digits and underscores.
std::string CaseName(const RepairCase& c) {
    std::string name = c.clip->name;
    name = name.substr(0, name.find('.'));
    return name + (c.cut == CutPoint::kEarly    ? "_early"
                   : c.cut == CutPoint::kMidGop ? "_mid_gop"
                                                : "_last_half");
}

// Where to cut: in the middle of a video packet, early, inside a group of pictures, or the
// last one.
std::uint64_t CutOffset(const std::vector<ProbedPacket>& packets, CutPoint cut) {
    // Stream 0 is taken to be the video.
    std::vector<ProbedPacket> video;
    for (const ProbedPacket& p : packets)
        if (p.stream == 0)
            video.push_back(p);
    // By default the last picture, for kLastHalfWritten.
    std::size_t index = video.size() - 1;
    if (cut == CutPoint::kEarly)
        index = 3;
    else if (cut == CutPoint::kMidGop)
        for (index = video.size() / 2 + 7; video[index].key; ++index) {
        }
    // Half-way into the chosen packet, so that packet is not wholly before the cut and must be
    // left out of the copy.
    return std::uint64_t(video[index].pos + video[index].size / 2);
}

double StreamSeconds(const std::string& path, const char* stream) {
    const std::string text = RepairClips::Run(std::string("ffprobe -v error -select_streams ") + stream +
                                              " -show_entries stream=duration -of csv=p=0 " + Quote(path));
    // An empty answer from ffprobe gives -1, which fails the duration checks below.
    return text.empty() ? -1 : std::atof(text.c_str());
}

// The GPS blocks that lie wholly in the first bytes of a file.
int GpsBlocksBefore(const std::string& data, std::size_t cut) {
    int count = 0;
    // Each GPS block is taken as 4096 bytes, starting at its size field 4 bytes before the
    // "freeGPS " type. A block counts only if it ends at or before the cut.
    for (std::size_t at = data.find("freeGPS "); at != std::string::npos && at < cut;
         at = data.find("freeGPS ", at + 1))
        if (at >= 4 && at - 4 + 4096 <= cut)
            ++count;
    return count;
}

class RepairCaseTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairCaseTest, TheCopyHoldsEverySampleBeforeTheCut) {
    const RepairCase& c = GetParam();
    const std::string folder = RepairClips::NewFolder(CaseName(c));
    const std::string whole = RepairClips::Whole(*c.clip, folder);
    ASSERT_FALSE(whole.empty()) << "ffmpeg could not make " << c.clip->name;
    const std::vector<ProbedPacket> wholePackets = Packets(whole);
    ASSERT_FALSE(wholePackets.empty());
    // The cut offset comes from where FFmpeg places each packet in the whole file.
    const std::uint64_t cut = CutOffset(wholePackets, c.cut);
    const std::string extension = std::filesystem::path(whole).extension().string();
    const std::string broken = RepairClips::CutCopy(whole, cut, folder + "/cut" + extension);
    const std::string brokenBytes = RepairClips::ReadFile(broken);
    // The cut copy must be seen as a movie cut short before repair is asked to mend it.
    ASSERT_TRUE(IsCutShortMovieFile(broken));

    const std::string out = RepairedMovieName(broken);
    const RepairReport report = RepairMovie(broken, whole, out);
    ASSERT_TRUE(report.ok) << report.reason;
    // The cut file's bytes are compared before and after the repair.
    EXPECT_EQ(RepairClips::ReadFile(broken), brokenBytes) << "the cut file is only read";

    int status = 0;
    // Decodes every frame to the null muxer with stderr folded into the output, so any decode
    // error shows up as text.
    const std::string errors =
        RepairClips::Run("ffmpeg -nostdin -v error -i " + Quote(out) + " -f null - 2>&1", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "") << "FFmpeg decodes the copy without an error";

    // Every picture whose bytes lay wholly before the cut, in order, as it was.
    std::vector<ProbedPacket> expected, expectedAudio, video, audio;
    // A packet is expected in the copy only if its last byte lies before the cut; the packet the
    // cut splits is excluded.
    for (const ProbedPacket& p : wholePackets)
        if (std::uint64_t(p.pos + p.size) <= cut)
            (p.stream == 0 ? expected : expectedAudio).push_back(p);
    for (const ProbedPacket& p : Packets(out))
        (p.stream == 0 ? video : audio).push_back(p);
    // Pictures are compared by index, so the copy must hold exactly as many as lay before the cut,
    // in the same order.
    ASSERT_EQ(video.size(), expected.size());
    for (std::size_t i = 0; i < video.size(); ++i) {
        EXPECT_EQ(video[i].size, expected[i].size) << "picture " << i;
        EXPECT_EQ(video[i].key, expected[i].key) << "picture " << i << "'s key-frame mark";
        EXPECT_EQ(video[i].pts, expected[i].pts) << "picture " << i << "'s place in presentation order";
    }
    ASSERT_FALSE(audio.empty());
    // Audio may hold fewer samples than lay before the cut, since it ends with the video.
    ASSERT_LE(audio.size(), expectedAudio.size());
    // The last audio may be shortened to end with the video.
    for (std::size_t i = 0; i + 1 < audio.size(); ++i)
        EXPECT_EQ(audio[i].size, expectedAudio[i].size) << "audio sample " << i;
    EXPECT_LE(audio.back().size, expectedAudio[audio.size() - 1].size);
    const double videoSeconds = StreamSeconds(out, "v:0"), audioSeconds = StreamSeconds(out, "a:0");
    EXPECT_GT(videoSeconds, 0);
    // Audio and video durations must agree within a tenth of a second.
    EXPECT_NEAR(audioSeconds, videoSeconds, 0.1) << "audio lasts as long as video";

    if (c.clip->gpsBlocks) {
        const int blocks = GpsBlocksBefore(brokenBytes, cut);
        EXPECT_GT(blocks, 0);
        // The repair's own count of GPS blocks must match the count taken from the cut bytes.
        EXPECT_EQ(report.gpsBlocks, std::uint64_t(blocks));
        // An independent reader finds the fixes through the copy's GPS list.
        const std::string fixes = RepairClips::Run("exiftool -ee -n -a -G3 -GPSLatitude " + Quote(out));
        // exiftool prints one line for each fix it finds, so the line count is the number of
        // blocks.
        EXPECT_EQ(std::count(fixes.begin(), fixes.end(), '\n'), blocks) << fixes;
        EXPECT_NE(fixes.find("22.5333333"), std::string::npos) << fixes;
    }
}

// Four clips, each cut at all three points: twelve cases.
const RepairCase kCases[] = {
    {&kH264PcmMov, CutPoint::kEarly},
    {&kH264PcmMov, CutPoint::kMidGop},
    {&kH264PcmMov, CutPoint::kLastHalfWritten},
    {&kH264BFramesAac, CutPoint::kEarly},
    {&kH264BFramesAac, CutPoint::kMidGop},
    {&kH264BFramesAac, CutPoint::kLastHalfWritten},
    {&kH265Aac, CutPoint::kEarly},
    {&kH265Aac, CutPoint::kMidGop},
    {&kH265Aac, CutPoint::kLastHalfWritten},
    {&kH264AacGps, CutPoint::kEarly},
    {&kH264AacGps, CutPoint::kMidGop},
    {&kH264AacGps, CutPoint::kLastHalfWritten},
};

// Names each instance by CaseName so a failure shows the clip and the cut point.
INSTANTIATE_TEST_SUITE_P(Cuts, RepairCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param); });

// The names are sorted, so listings taken at different times compare equal whatever order the
// directory yields them in.
std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What is not a movie cut short, or a reference that does not fit it: refused with a
// reason, the files as they were, nothing left behind.
TEST(MovieRepairTest, RefusesWithAReasonAndLeavesNothingBehind) {
    const std::string folder = RepairClips::NewFolder("refusals");
    const std::string h264 = RepairClips::Whole(kH264BFramesAac, folder);
    const std::string h265 = RepairClips::Whole(kH265Aac, folder);
    // Four clips, each made to differ in one setting: frame size 320x240, mono sound, 44100 Hz
    // sound, or 16 seconds long.
    const CameraClip otherSize{
        "h264_320x240.mp4",
        "-f lavfi -i testsrc2=size=320x240:rate=30:duration=2 -f lavfi -i "
        "sine=sample_rate=48000:duration=2 -ac 2 -c:v libx264 -preset veryfast -profile:v high "
        "-bf 2 -g 30 -x264-params repeat-headers=1 -pix_fmt yuv420p -c:a aac -f mp4"};
    const CameraClip monoAudio{
        "h264_mono.mp4",
        "-f lavfi -i testsrc2=size=640x360:rate=30:duration=2 -f lavfi -i "
        "sine=sample_rate=48000:duration=2 -ac 1 -c:v libx264 -preset veryfast -profile:v high "
        "-bf 2 -g 30 -x264-params repeat-headers=1 -pix_fmt yuv420p -c:a aac -f mp4"};
    const CameraClip otherRate{
        "h264_44100.mp4",
        "-f lavfi -i testsrc2=size=640x360:rate=30:duration=2 -f lavfi -i "
        "sine=sample_rate=44100:duration=2 -ac 2 -c:v libx264 -preset veryfast -profile:v high "
        "-bf 2 -g 30 -x264-params repeat-headers=1 -pix_fmt yuv420p -c:a aac -f mp4"};
    const CameraClip longer{
        "h264_long.mp4",
        "-f lavfi -i testsrc2=size=640x360:rate=30:duration=16 -f lavfi -i "
        "sine=sample_rate=48000:duration=16 -ac 2 -c:v libx264 -preset veryfast -profile:v high "
        "-bf 2 -g 30 -x264-params repeat-headers=1 -pix_fmt yuv420p -c:a aac -f mp4"};
    const std::string small = RepairClips::Whole(otherSize, folder);
    const std::string rate = RepairClips::Whole(otherRate, folder);
    const std::string longWhole = RepairClips::Whole(longer, folder);
    const std::string mono = RepairClips::Whole(monoAudio, folder);
    ASSERT_FALSE(h264.empty() || h265.empty() || small.empty() || mono.empty() || rate.empty() ||
                 longWhole.empty());
    // The long clip, cut at four fifths of its size, is the cut movie for the sample-rate case.
    const std::string longCut = RepairClips::CutCopy(longWhole, std::filesystem::file_size(longWhole) * 4 / 5,
                                                     folder + "/long_cut.mp4");
    const std::string cut =
        RepairClips::CutCopy(h264, std::filesystem::file_size(h264) / 2, folder + "/cut.mp4");
    const std::string cutReference =
        RepairClips::CutCopy(h265, std::filesystem::file_size(h265) / 3, folder + "/cut_h265.mp4");
    // A fixed seed gives the same pseudo-random bytes on every run; each byte is bits 16 to 23 of
    // the generator's state.
    std::string noise(100000, '\0');
    unsigned seed = 7;
    for (char& c : noise)
        c = char((seed = seed * 1103515245u + 12345u) >> 16);
    std::ofstream(folder + "/noise.mp4", std::ios::binary) << noise;
    // Opening the stream and closing it at once leaves a zero-byte file.
    std::ofstream(folder + "/empty.mp4", std::ios::binary);
    // An output name that is already taken, whose contents must survive.
    std::ofstream(folder + "/taken.mp4", std::ios::binary) << "someone's file";

    const struct {
        const char* what;
        std::string broken, reference, out;
        // The reason is matched as a substring, so it is free to hold more words than this.
        const char* reason; // a word the reason holds
    } cases[] = {
        {"an empty file", folder + "/empty.mp4", h264, folder + "/out.mp4", "empty"},
        {"random bytes", folder + "/noise.mp4", h264, folder + "/out.mp4", "not a movie"},
        {"a whole movie", h264, h265, folder + "/out.mp4", "whole movie"},
        {"a reference of another codec", cut, h265, folder + "/out.mp4", "H.265"},
        {"a reference of another frame size", cut, small, folder + "/out.mp4", "settings"},
        {"a reference with other audio", cut, mono, folder + "/out.mp4", "reference"},
        {"a reference with another audio rate", longCut, rate, folder + "/out.mp4", "sample rate"},
        {"a reference that is itself cut short", cut, cutReference, folder + "/out.mp4", "no index"},
        {"a missing movie", folder + "/missing.mp4", h264, folder + "/out.mp4", "No such file"},
        {"a folder", folder, h264, folder + "/out.mp4", "directory"},
        {"an output that exists", cut, h264, folder + "/taken.mp4", "exists"},
        {"an output in a missing folder", cut, h264, folder + "/no/out.mp4", "No such file"},
    };
    // The listing is taken after every input exists, so any file a refused repair creates or
    // removes shows up as a difference.
    const std::vector<std::string> before = FolderListing(folder);
    const std::string cutBytes = RepairClips::ReadFile(cut);
    for (const auto& c : cases) {
        const RepairReport report = RepairMovie(c.broken, c.reference, c.out);
        EXPECT_FALSE(report.ok) << c.what;
        EXPECT_NE(report.reason.find(c.reason), std::string::npos) << c.what << ": " << report.reason;
        EXPECT_EQ(FolderListing(folder), before) << c.what << ": nothing is left behind";
    }
    EXPECT_EQ(RepairClips::ReadFile(cut), cutBytes);
    EXPECT_EQ(RepairClips::ReadFile(folder + "/taken.mp4"), "someone's file");
}

TEST(MovieRepairTest, ACancelledRepairLeavesNothingAndReportsProgressUntilThen) {
    const std::string folder = RepairClips::NewFolder("cancel");
    const std::string whole = RepairClips::Whole(kH264PcmMov, folder);
    ASSERT_FALSE(whole.empty());
    // Cut 5000 bytes short of the end.
    const std::string cut =
        RepairClips::CutCopy(whole, std::filesystem::file_size(whole) - 5000, folder + "/cut.MOV");
    const std::vector<std::string> before = FolderListing(folder);
    // Cancellation is asked for before the repair starts, so it must stop with nothing written.
    std::atomic<bool> cancel{true};
    RepairOptions options;
    options.cancel = &cancel;
    const RepairReport cancelled = RepairMovie(cut, whole, folder + "/out.MOV", options);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(FolderListing(folder), before);

    // The same output name can be used again because the cancelled run left no file behind.
    cancel = false;
    std::vector<double> progress;
    options.progress = [&](double done) { progress.push_back(done); };
    ASSERT_TRUE(RepairMovie(cut, whole, folder + "/out.MOV", options).ok);
    ASSERT_FALSE(progress.empty());
    // Progress never goes back and ends at exactly 1.0.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
}

// A power cut right after the repair leaves the repaired copy whole under its name; a disk
// that fails to take the bytes makes the repair fail with the reason, and leaves no copy.
TEST(MovieRepairTest, TheCopyIsOnTheDiskWhenTheRepairSucceeds) {
    const std::string folder = RepairClips::NewFolder("power_cut");
    PowerCutDisk disk(folder + "/disk");
    // Skipped rather than failed where the test disk cannot be made.
    if (!disk.ready())
        GTEST_SKIP() << "needs root, a loop device and e2fsprogs for a disk of its own";
    const std::string whole = RepairClips::Whole(kH264BFramesAac, folder);
    ASSERT_FALSE(whole.empty());
    const std::string cut =
        RepairClips::CutCopy(whole, std::filesystem::file_size(whole) / 2, folder + "/cut.mp4");
    const std::string out = (disk.folder() / "out.mp4").string();
    const RepairReport report = RepairMovie(cut, whole, out);
    ASSERT_TRUE(report.ok) << report.reason;
    // After a simulated power cut, the copy on the disk must hold the same bytes as the copy just
    // written.
    EXPECT_EQ(disk.AfterPowerCut("out.mp4"), RepairClips::ReadFile(out));

    PowerCutDisk failing(folder + "/failing", PowerCutDisk::kFailing);
    ASSERT_TRUE(failing.ready());
    const RepairReport lost = RepairMovie(cut, whole, (failing.folder() / "out.mp4").string());
    EXPECT_FALSE(lost.ok);
    // Which of the two depends on the kernel.
    const bool diskFailure = lost.reason.find(std::strerror(ENOSPC)) != std::string::npos ||
                             lost.reason.find(std::strerror(EIO)) != std::string::npos;
    EXPECT_TRUE(diskFailure) << lost.reason;
    // Only the filesystem's own lost+found folder is left: no copy and no temporary file.
    EXPECT_EQ(FolderListing(failing.folder().string()), std::vector<std::string>{"lost+found"});
}

// The reference is chosen among the movies beside the cut one: same extension, nearest in
// name first, and only one that opens and matches.
TEST(MovieRepairTest, ChoosesTheNearestMatchingMovieBesideIt) {
    const std::string folder = RepairClips::NewFolder("choice");
    const std::string h264 = RepairClips::Whole(kH264BFramesAac, folder);
    const std::string h265 = RepairClips::Whole(kH265Aac, folder);
    ASSERT_FALSE(h264.empty() || h265.empty());
    namespace fs = std::filesystem;
    fs::copy_file(h264, folder + "/CLIP0001.MP4");
    fs::copy_file(h265, folder + "/CLIP0003.mp4");
    // Its extension differs from the cut movie's, so it is never tried.
    fs::copy_file(h264, folder + "/CLIP0005.mov"); // another extension: never tried
    // A 10-byte cut copy sits next to the broken one in name but is not a whole movie.
    RepairClips::CutCopy(h264, 10, folder + "/CLIP0002x.mp4");
    const std::string broken = RepairClips::CutCopy(h264, fs::file_size(h264) / 2, folder + "/CLIP0002.mp4");
    // The order is by nearness in name; the uppercase ".MP4" still counts as the same extension.
    const std::vector<std::string> order = ReferenceCandidates(broken);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(fs::path(order[0]).filename(), "CLIP0001.MP4");
    EXPECT_EQ(fs::path(order[1]).filename(), "CLIP0002x.mp4");
    std::string reason;
    EXPECT_EQ(fs::path(ChooseReference(broken, &reason)).filename(), "CLIP0001.MP4") << reason;
    // With CLIP0001 gone, the nearer H.265 movie and the 10-byte copy are passed over, and the
    // whole H.264 file is chosen.
    fs::remove(folder + "/CLIP0001.MP4");
    EXPECT_EQ(fs::path(ChooseReference(broken, &reason)).filename(), "h264_high_bframes_aac.mp4")
        << "the H.265 movie nearer in name does not match: " << reason;
    EXPECT_EQ(RepairedMovieName(broken), folder + "/CLIP0002-repaired.mp4");
    // The suffix goes before the last component's extension only; with no extension it is simply
    // appended, whatever dots the folders hold.
    EXPECT_EQ(RepairedMovieName("/a.b/clip"), "/a.b/clip-repaired");
}

} // namespace
