// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A front and a rear movie of one moment, the rear started 2 s late, played as one on the
// real GStreamer back end. Every frame carries its number in its picture (grey levels in
// the left and right halves), so the pictures on screen tell whether the two are in step.
#include "tests/media/gst/GstTestSupport.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

constexpr int kFps = 30;
constexpr int kRearLateMs = 2000;
constexpr int kRearLateFrames = kRearLateMs * kFps / 1000;
constexpr int kCounterFrames = 30 * kFps;

// Grey levels 16 + 7 * n on the limited range: the left half n = frame % 30, the right
// half n = frame / 30 % 30 (the second).
const char* const kCounterFilter =
    "geq=lum='if(lt(X\\,W/2)\\,16+7*mod(N\\,30)\\,16+7*mod(floor(N/30)\\,30))':cb=128:cr=128";

bool MakeMovie(const std::string& path, int seconds, bool sound) {
    std::string command =
        "ffmpeg -v error -y -f lavfi -i color=black:size=160x120:rate=" + std::to_string(kFps) +
        ":duration=" + std::to_string(seconds);
    if (sound)
        command += " -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds);
    command += " -vf \"" + std::string(kCounterFilter) +
               "\" -c:v libx264 -preset ultrafast -crf 8 -g 30 -pix_fmt yuv420p";
    if (sound)
        command += " -c:a aac";
    command += " '" + path + "'";
    return std::system(command.c_str()) == 0;
}

// The frame number a captured picture shows; none without a picture or with one that
// does not read as a counter.
std::optional<int> FrameNumber(const std::unique_ptr<std::uint8_t[]>& dib, std::int32_t size) {
    if (!dib || size < 40)
        return std::nullopt;
    std::int32_t width = 0, height = 0;
    std::uint16_t bits = 0;
    std::memcpy(&width, dib.get() + 4, 4);
    std::memcpy(&height, dib.get() + 8, 4);
    std::memcpy(&bits, dib.get() + 14, 2);
    const int bytesPerPixel = bits / 8;
    if (width <= 0 || height == 0 || bytesPerPixel < 3)
        return std::nullopt;
    const int rows = height < 0 ? -height : height;
    const std::int64_t stride = (static_cast<std::int64_t>(width) * bytesPerPixel + 3) / 4 * 4;
    if (40 + stride * rows > size)
        return std::nullopt;
    auto level = [&](int x) {
        const std::uint8_t* pixel = dib.get() + 40 + stride * (rows / 2) + x * bytesPerPixel;
        const double full = pixel[1]; // green: the grey as full-range RGB
        return static_cast<int>(full * 219.0 / 255.0 / 7.0 + 0.5);
    };
    const int frame = level(width / 4), second = level(width * 3 / 4);
    if (frame < 0 || frame >= 30 || second < 0 || second >= 30)
        return std::nullopt;
    return second * kFps + frame;
}

class ChannelSync : public ::testing::Test {
protected:
    void SetUp() override {
        front = (dir.path() / "20240101_120000_F.MP4").string();
        rear = (dir.path() / "20240101_120002_R.MP4").string();
        ASSERT_TRUE(MakeMovie(front, 66, true));
        ASSERT_TRUE(MakeMovie(rear, 64, false));
        owner.resize(640, 480);
        owner.show();
        ASSERT_TRUE(real.player.OpenMovie(front, AsWindowHandle(&owner), {0, 0, 640, 480}));
        ASSERT_TRUE(real.player.OpenChannels({{rear, kRearLateMs}}));
        ASSERT_EQ(real.player.GetChannelCount(), 1);
    }

    void Settle(int ms = 500) {
        WaitUntil([] { return false; }, ms);
    }

    std::optional<int> FrontFrame() {
        std::int32_t size = 0;
        auto dib = real.player.CaptureFrame(&size);
        return FrameNumber(dib, size);
    }
    std::optional<int> RearFrame() {
        std::int32_t size = 0;
        auto dib = real.player.CaptureChannelFrame(0, &size);
        return FrameNumber(dib, size);
    }

    // Both pictures on screen show the same moment: the rear's frame number is the
    // front's less the 2 s it started late, within one frame; and so are the positions.
    void ExpectInStep(const char* after, int tolerance = 1) {
        const std::optional<int> f = FrontFrame(), r = RearFrame();
        ASSERT_TRUE(f.has_value()) << after;
        ASSERT_TRUE(r.has_value()) << after;
        // The counter comes round every 30 s.
        const int apart =
            ((*f - kRearLateFrames - *r) % kCounterFrames + kCounterFrames * 3 / 2) % kCounterFrames -
            kCounterFrames / 2;
        EXPECT_LE(std::abs(apart), tolerance) << after << ": front frame " << *f << ", rear " << *r;
        const std::int64_t frontMs = real.player.GetPosition(), rearMs = real.player.GetChannelPosition(0);
        EXPECT_NEAR(frontMs - kRearLateMs, rearMs, 1000 / kFps * tolerance + 1) << after;
    }

    TempDir dir;
    std::string front, rear;
    RecordingOwner owner;
    RealPlayer real;
};

TEST_F(ChannelSync, PausedSeekedSteppedAndFastThePicturesShowOneMoment) {
    real.player.Play();
    Settle(3000);
    real.player.Pause();
    Settle();
    ExpectInStep("play, pause");

    real.player.SetPosition(10000);
    Settle();
    ExpectInStep("accurate seek while paused");

    real.player.SetScrubbing(true);
    real.player.SetPosition(20500);
    real.player.SetPosition(21500);
    real.player.SetScrubbing(false);
    Settle();
    ExpectInStep("a drag's key-frame seeks, then letting go");

    ASSERT_TRUE(real.player.StepForward(5));
    Settle();
    ExpectInStep("five frames on");
    ASSERT_TRUE(real.player.StepBackward(3));
    Settle();
    ExpectInStep("three frames back");

    real.player.Play();
    Settle(1000);
    real.player.SetPosition(30000);
    Settle(1500);
    real.player.Pause();
    Settle();
    ExpectInStep("a seek while playing");

    real.player.SetRate(2.0);
    real.player.Play();
    Settle(2000);
    real.player.Pause();
    Settle();
    ExpectInStep("rate 2x");
    real.player.SetRate(1.0);

    // While playing the rear's picture moves on, in step at every capture.
    real.player.Play();
    Settle(1000);
    const std::optional<int> before = RearFrame();
    Settle(500);
    const std::optional<int> later = RearFrame();
    ASSERT_TRUE(before && later);
    EXPECT_GT(*later, *before);
    ExpectInStep("playing", 2); // the two captures are a moment apart

    real.player.Stop();
    Settle();
    EXPECT_FALSE(real.player.IsChannelShowing(0)) << "the rear had not started at the front's start";
}

TEST_F(ChannelSync, TheRearAppearsWhenItStartsAndStaysInStepForAMinute) {
    real.player.Play();
    Settle(1000);
    EXPECT_FALSE(real.player.IsChannelShowing(0)) << "no rear picture before it started";
    Settle(1500);
    EXPECT_TRUE(real.player.IsChannelShowing(0));
    // A minute of play: no drift between the two clocks' pictures.
    Settle(60000);
    real.player.Pause();
    Settle();
    ExpectInStep("a minute of play");
}

} // namespace
