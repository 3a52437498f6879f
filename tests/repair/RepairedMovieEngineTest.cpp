// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Repaired copies played by the player's own engine on GStreamer: each opens, shows its
// video at its size, lasts as long as its pictures, and plays to its end with no error.
#include "repair/MovieRepair.h"
#include "tests/media/gst/GstTestSupport.h"
#include "tests/repair/RepairClips.h"

#include <QTest>
#include <QWidget>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(RepairedMovieEngineTest, EveryKindOfRepairedCopyPlaysToItsEnd) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const VideoRect rect{0, 0, 640, 360};
    for (const CameraClip* clip : {&kH264PcmMov, &kH264BFramesAac, &kH265Aac, &kH264AacGps}) {
        SCOPED_TRACE(clip->name);
        const std::string folder = RepairClips::NewFolder(std::string("engine_") + clip->name);
        const std::string whole = RepairClips::Whole(*clip, folder);
        ASSERT_FALSE(whole.empty());
        const std::string extension = std::filesystem::path(whole).extension().string();
        const std::string cut = RepairClips::CutCopy(whole, std::filesystem::file_size(whole) * 3 / 5,
                                                     folder + "/cut" + extension);
        const std::string copy = RepairedMovieName(cut);
        const RepairReport report = RepairMovie(cut, whole, copy);
        ASSERT_TRUE(report.ok) << report.reason;

        RealPlayer real;
        ASSERT_TRUE(real.player.OpenMovie(copy, static_cast<WindowHandle>(&owner), rect));
        EXPECT_EQ(real.player.GetVideoWidth(), 640);
        EXPECT_EQ(real.player.GetVideoHeight(), 360);
        EXPECT_NEAR(double(real.player.GetDuration()) / 1000, report.seconds, 0.1);
        real.player.Play();
        EXPECT_TRUE(WaitUntil([&] { return real.player.CheckMovieEnd(); }, 20000)) << "plays to its end";
        EXPECT_TRUE(real.reporter->reports.empty()) << real.reporter->reports.front().text;
        real.player.CloseMovie();
    }
}

} // namespace
