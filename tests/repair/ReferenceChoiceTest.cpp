// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A cut movie beside whole movies of other settings, as a card holds them after the camera's
// resolution or sound was changed: the reference taken is one of the cut movie's own size,
// codec and sound, else none is and nothing is written; a copy that would not decode is
// never left behind.
#include "repair/MovieRepair.h"
#include "tests/repair/RepairClips.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using RepairClips::Quote;

// Camera movies of 4 s: the cut copies keep 3 s, enough pictures for the sound's time to
// tell its rate. The parameter sets come before every key frame, as cameras write them,
// except in kNoSets1080, whose sets are only in its index.
#define CAMERA_CLIP(size, rate, headers)                                                                     \
    "-f lavfi -i testsrc2=size=" size ":rate=30:duration=4 -f lavfi -i sine=sample_rate=" rate               \
    ":duration=4 -ac 2 -c:v libx264 -preset ultrafast -g 30 " headers " -pix_fmt yuv420p -c:a aac -f mov"
const CameraClip k720{"h264_720p.MOV", CAMERA_CLIP("1280x720", "48000", "-x264-params repeat-headers=1")};
const CameraClip k1080{"h264_1080p.MOV", CAMERA_CLIP("1920x1080", "48000", "-x264-params repeat-headers=1")};
const CameraClip k1080Sound44100{"h264_1080p_44100.MOV",
                                 CAMERA_CLIP("1920x1080", "44100", "-x264-params repeat-headers=1")};
const CameraClip kNoSets1080{"h264_1080p_no_sets.MOV", CAMERA_CLIP("1920x1080", "48000", "")};
#undef CAMERA_CLIP

struct Beside {
    const CameraClip* clip;
    const char* name; // its name in the cut movie's folder
};

struct ChoiceCase {
    const char* what;
    std::vector<Beside> beside;
    const CameraClip* cutFrom; // the cut movie, CLIP0003.MOV, is the start of this one
    const char* named;         // the reference named by the user; nullptr: chosen beside it
    const char* taken;         // the reference the copy is made from; nullptr: none, nothing written
    const char* words;         // what the reason (or, for a copy, its note) holds
};

const ChoiceCase kCases[] = {
    {"a 720p movie beside a cut 1080p one",
     {{&k720, "CLIP0002.MOV"}},
     &k1080,
     nullptr,
     nullptr,
     "no whole movie of the same camera (1920x1080 H.264) in "},
    {"720p and 1080p movies beside a cut 1080p one, the 720p nearer in name",
     {{&k1080, "CLIP0001.MOV"}, {&k720, "CLIP0002.MOV"}},
     &k1080,
     nullptr,
     "CLIP0001.MOV",
     ""},
    {"the 720p movie named as the reference of a cut 1080p one",
     {{&k720, "CLIP0002.MOV"}},
     &k1080,
     "CLIP0002.MOV",
     nullptr,
     "1280x720 H.264) have other settings than the movie's (1920x1080 H.264)"},
    {"a 1080p movie with sound at 44100 Hz beside a cut one at 48000 Hz",
     {{&k1080Sound44100, "CLIP0002.MOV"}},
     &k1080,
     nullptr,
     nullptr,
     "sample rate"},
    {"1080p movies with sound at 48000 Hz and 44100 Hz beside a cut one at 48000 Hz",
     {{&k1080, "CLIP0001.MOV"}, {&k1080Sound44100, "CLIP0002.MOV"}},
     &k1080,
     nullptr,
     "CLIP0001.MOV",
     ""},
    {"a cut movie whose data holds no parameter sets: its size cannot be told",
     {{&kNoSets1080, "CLIP0002.MOV"}},
     &kNoSets1080,
     nullptr,
     nullptr,
     "the size of its pictures cannot be told"},
    {"the same with a 720p reference named: the copy would not decode",
     {{&k720, "CLIP0002.MOV"}},
     &kNoSets1080,
     "CLIP0002.MOV",
     nullptr,
     "the copy does not decode"},
    {"the same with its camera's 1080p movie named: repaired, and the note says it was unchecked",
     {{&kNoSets1080, "CLIP0002.MOV"}},
     &kNoSets1080,
     "CLIP0002.MOV",
     "CLIP0002.MOV",
     "no parameter sets to check"},
};

std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string PictureSize(const std::string& movie) {
    std::string size =
        RepairClips::Run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height "
                         "-of csv=p=0:s=x " +
                         Quote(movie));
    size.erase(std::remove(size.begin(), size.end(), '\n'), size.end());
    return size;
}

TEST(ReferenceChoiceTest, TakesOnlyAReferenceOfTheCutMoviesOwnSettings) {
    // Each clip is made once and copied into the cases' folders.
    const std::string clips = RepairClips::NewFolder("choice_clips");
    for (const CameraClip* clip : {&k720, &k1080, &k1080Sound44100, &kNoSets1080})
        ASSERT_FALSE(RepairClips::Whole(*clip, clips).empty()) << "ffmpeg could not make " << clip->name;

    int number = 0;
    for (const ChoiceCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string folder = RepairClips::NewFolder("choice_" + std::to_string(++number));
        for (const Beside& b : c.beside)
            fs::copy_file(clips + "/" + b.clip->name, folder + "/" + b.name);
        const std::string whole = clips + "/" + c.cutFrom->name;
        const std::string cut =
            RepairClips::CutCopy(whole, fs::file_size(whole) * 3 / 4, folder + "/CLIP0003.MOV");
        const std::string out = RepairedMovieName(cut);
        const std::vector<std::string> before = FolderListing(folder);

        std::string reference, reason;
        if (c.named)
            reference = folder + "/" + c.named;
        else
            reference = ChooseReference(cut, &reason);
        RepairReport report;
        if (!reference.empty())
            report = RepairMovie(cut, reference, out);
        else
            report.reason = reason;

        if (!c.taken) {
            EXPECT_FALSE(report.ok);
            EXPECT_NE(report.reason.find(c.words), std::string::npos) << report.reason;
            EXPECT_EQ(FolderListing(folder), before) << "nothing is written";
            continue;
        }
        EXPECT_EQ(fs::path(reference).filename(), c.taken) << reason;
        ASSERT_TRUE(report.ok) << report.reason;
        EXPECT_NE(report.note.find(c.words), std::string::npos) << report.note;
        EXPECT_EQ(PictureSize(out), "1920x1080") << "the copy's pictures are the cut movie's size";
        int status = 0;
        const std::string errors =
            RepairClips::Run("ffmpeg -nostdin -v error -i " + Quote(out) + " -f null - 2>&1", &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(errors, "") << "FFmpeg decodes the copy without an error";
        EXPECT_GT(report.pictures, 60u);
    }
}

} // namespace
