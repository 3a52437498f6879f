// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Repair's side of the one verdict on a movie cut short: the shared table's files are
// taken or refused as the player sees them, and a camera's movie cut short is repaired
// whichever box the camera wrote first.
#include "repair/MovieRepair.h"
#include "tests/mp4/CutShortCases.h"
#include "tests/repair/RepairClips.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(CutShortShapeTest, RepairTakesWhatThePlayerOffersAndNothingElse) {
    const std::string folder = RepairClips::NewFolder("shapes");
    const std::string reference = RepairClips::Whole(kH264BFramesAac, folder);
    ASSERT_FALSE(reference.empty());
    for (const CutShortCase& c : CutShortCases()) {
        const CMemoryBytes bytes(c.bytes);
        CutShortLayout layout;
        EXPECT_EQ(ExamineMovie(bytes, &layout), c.shape) << c.what;
        if (c.shape == MovieShape::kCutShort)
            continue;
        // Refused before the reference is even read, with the reason.
        const std::string broken = folder + "/case.mp4";
        std::ofstream(broken, std::ios::binary | std::ios::trunc) << c.bytes;
        const RepairReport report = RepairMovie(broken, reference, folder + "/out.mp4");
        EXPECT_FALSE(report.ok) << c.what;
        EXPECT_FALSE(report.reason.empty()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder + "/out.mp4")) << c.what;
    }
}

// An MP4 (file type, padding, data) and a MOV (file type, "wide", data) cut short, made to
// begin as each kind of camera begins its file.
TEST(CutShortShapeTest, EveryFirstBoxACameraWritesIsRepaired) {
    for (const CameraClip* clip : {&kH264BFramesAac, &kH264PcmMov}) {
        const std::string folder = RepairClips::NewFolder(std::string("first_box_") + clip->name);
        const std::string whole = RepairClips::Whole(*clip, folder);
        ASSERT_FALSE(whole.empty()) << clip->name;
        const std::string extension = std::filesystem::path(whole).extension().string();
        const std::string cut = RepairClips::ReadFile(RepairClips::CutCopy(
            whole, std::filesystem::file_size(whole) * 2 / 3, folder + "/cut" + extension));
        std::uint64_t pictures = 0;
        for (const char* first : kFirstBoxes) {
            const std::string broken = folder + "/" + first + extension;
            const std::string bytes = WithFirstBox(cut, first);
            ASSERT_EQ(bytes.compare(4, 4, first), 0) << clip->name << " made to begin with " << first;
            std::ofstream(broken, std::ios::binary) << bytes;
            ASSERT_TRUE(IsCutShortMovieFile(broken)) << clip->name << ", " << first << " first";
            const RepairReport report = RepairMovie(broken, whole, RepairedMovieName(broken));
            ASSERT_TRUE(report.ok) << clip->name << ", " << first << " first: " << report.reason;
            // The same pictures whatever stood before them.
            if (pictures == 0)
                pictures = report.pictures;
            EXPECT_GT(report.pictures, 0u) << first;
            EXPECT_EQ(report.pictures, pictures) << clip->name << ", " << first << " first";
            const std::vector<ProbedPacket> copy = RepairClips::Packets(RepairedMovieName(broken));
            EXPECT_EQ(
                std::count_if(copy.begin(), copy.end(), [](const ProbedPacket& p) { return p.stream == 0; }),
                std::int64_t(pictures))
                << "FFmpeg reads every picture of the copy, " << first << " first";
        }
    }
}

} // namespace
