// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The GStreamer back end on clips whose every frame tells its own number (its grey level is
// five times the number): seeks land on the frames asked for, a drag's seeks never queue
// up, frame steps land on the right frames, and a 4K H.265 movie plays and gives its frame.
#include "media/gst/GstSession.h"

#include "media/OpenStrategy.h"
#include "tests/media/gst/GstTestSupport.h"
#include "tests/support/TestClips.h"

#include <QTest>

#include <cmath>
#include <gtest/gtest.h>

namespace {

// 2 s at 25 frames a second, a key frame every 25 frames (one a second), frame n grey
// 10 + 5n. The colour conversions on the way shift every level alike by a little, so the
// levels are read against the first frame's.
const TestClip kNumbered{
    "numbered_frames.mp4",
    "-f lavfi -i color=c=black:s=64x48:r=25:d=2 -vf \"geq=r='10+5*N':g='10+5*N':b='10+5*N'\" "
    "-c:v libx264 -preset ultrafast -crf 1 -g 25 -keyint_min 25 -sc_threshold 0 "
    "-pix_fmt yuv420p",
    64, 48};
const TestClip kUhdHevc{
    "uhd_hevc.MP4",
    "-f lavfi -i testsrc2=size=3840x2160:rate=30:duration=1 "
    "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 "
    "-c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p -tag:v hvc1 "
    "-c:a aac -shortest",
    3840, 2160};

// The grey level at the centre of a packed 32-bit bitmap.
int GreyLevel(const std::uint8_t* dib, std::int32_t width, std::int32_t height) {
    const std::uint8_t* pixel = dib + 40 + (std::size_t(height / 2) * width + width / 2) * 4;
    return (pixel[0] + pixel[1] + pixel[2]) / 3;
}

class GstSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.resize(400, 300);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    void TearDown() override {
        real.player.CloseMovie();
        EXPECT_TRUE(real.reporter->reports.empty()) << real.reporter->reports.front().text;
    }
    bool Open(const TestClip& clip) {
        const std::string path = TestClips::Path(clip);
        EXPECT_FALSE(path.empty()) << "ffmpeg could not make " << clip.name;
        return !path.empty() && real.player.OpenMovie(path, static_cast<QWidget*>(&owner), {0, 0, 320, 240});
    }
    bool OpenNumbered() {
        if (!Open(kNumbered))
            return false;
        m_firstLevel = ShownLevel();
        return m_firstLevel >= 0;
    }
    int Level() {
        std::int32_t size = 0;
        const auto dib = real.player.CaptureFrame(&size);
        return dib ? GreyLevel(dib.get(), real.player.GetVideoWidth(), real.player.GetVideoHeight()) : -1;
    }
    // The level once a seek or step under way has shown its picture: the engine's calls do
    // not wait for that, so the picture is watched until it holds still.
    int ShownLevel() {
        int level = Level();
        for (int round = 0; round < 20; ++round) {
            WaitUntil([] { return false; }, 250);
            const int now = Level();
            if (now == level)
                break;
            level = now;
        }
        return level;
    }
    // The number of the frame shown once the picture has settled.
    int ShownFrame() { return static_cast<int>(std::lround((ShownLevel() - m_firstLevel) / 5.0)); }
    std::int64_t FrameAtPosition() { return (real.player.GetPosition() + 1) * 25 / 1000; }

    RecordingOwner owner;
    RealPlayer real;
    int m_firstLevel = 0;
};

TEST_F(GstSessionTest, KeyFrameAndAccurateSeeksLandWhereAsked) {
    ASSERT_TRUE(OpenNumbered());
    const struct {
        std::int32_t at;
        bool dragging;
        int frame;
    } rows[] = {
        {1500, false, 37},                    // 1500 ms lies in frame 37 (1480..1520 ms)
        {1500, true, 25},                     // the key frame before it, at 1 s
        {1990, true, 25},  {1990, false, 49}, // the last frame
        {999, true, 0},    {1000, true, 25},  {40, false, 1},
    };
    for (const auto& row : rows) {
        real.player.SetScrubbing(row.dragging);
        ASSERT_EQ(real.player.SetPosition(row.at), S_OK);
        EXPECT_EQ(ShownFrame(), row.frame) << row.at << (row.dragging ? " while dragging" : "");
        real.player.SetScrubbing(false);
    }
}

TEST_F(GstSessionTest, LettingGoOfADragShowsTheExactFrame) {
    ASSERT_TRUE(OpenNumbered());
    real.player.SetScrubbing(true);
    for (std::int32_t at = 0; at <= 1700; at += 100)
        real.player.SetPosition(at);
    real.player.SetScrubbing(false);
    EXPECT_EQ(ShownFrame(), 42); // 1700 ms: frame 42 (1680..1720 ms)
}

TEST_F(GstSessionTest, ABurstOfDragSeeksLeavesAtMostOneWaiting) {
    const std::string path = TestClips::Path(kNumbered);
    ASSERT_FALSE(path.empty());
    auto session = GstSession::Create();
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->Open(ToFileUri(path), &ChooseStream), MediaError::None);
    ASSERT_EQ(session->Play(), MediaError::None);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(session->Seek(i * 19, SeekMode::KeyFrame), MediaError::None);
        EXPECT_LE(session->PendingSeeks(), 1) << "after seek " << i;
    }
    // The last one runs once the one before it has settled, and nothing waits after it.
    EXPECT_TRUE(WaitUntil([&] { return session->PendingSeeks() == 0; }, 5000));
    ASSERT_EQ(session->Pause(), MediaError::None);
    PlayState state = PlayState::Stopped;
    EXPECT_EQ(session->GetState(2000, &state), MediaError::None);
}

TEST_F(GstSessionTest, StepsForwardAndBackLandOnTheRightFrames) {
    ASSERT_TRUE(OpenNumbered());
    ASSERT_EQ(real.player.SetPosition(1000), S_OK);
    ASSERT_EQ(ShownFrame(), 25);
    const struct {
        int frames; // forward when positive
        int frame;
    } steps[] = {{1, 26}, {10, 36}, {-1, 35}, {-10, 25}, {1, 26}, {-1, 25}, {-30, 0}};
    for (const auto& step : steps) {
        const bool stepped =
            step.frames > 0 ? real.player.StepForward(step.frames) : real.player.StepBackward(-step.frames);
        ASSERT_TRUE(stepped) << step.frames;
        EXPECT_EQ(ShownFrame(), step.frame) << "after a step of " << step.frames;
        EXPECT_EQ(FrameAtPosition(), step.frame) << "the position follows the picture";
    }
    // A step while playing pauses first, and playing on from a step plays on from there.
    real.player.Play();
    ASSERT_TRUE(WaitUntil([&] { return real.player.IsPlaying(); }, 5000));
    ASSERT_TRUE(real.player.StepForward());
    EXPECT_FALSE(real.player.IsPlaying());
    const int paused = ShownFrame();
    real.player.Play();
    EXPECT_TRUE(WaitUntil([&] { return real.player.GetPosition() > (paused + 5) * 40; }, 5000));
}

TEST_F(GstSessionTest, A4kHevcMovieOpensPlaysAndGivesItsFrame) {
    ASSERT_TRUE(Open(kUhdHevc));
    EXPECT_EQ(real.player.GetVideoWidth(), 3840);
    EXPECT_EQ(real.player.GetVideoHeight(), 2160);
    std::int32_t size = 0;
    const auto frame = real.player.CaptureFrame(&size);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(size, 40 + 3840 * 2160 * 4);
    real.player.Play();
    EXPECT_TRUE(WaitUntil([&] { return real.player.CheckMovieEnd(); }, 20000));
    EXPECT_NEAR(static_cast<double>(real.player.GetPosition()), 1000.0, 100.0);
}

// The demuxer gives up on a movie without its index at once, often while decodebin is still
// bringing it up and keeps its errors to itself. Opening ends with that diagnosis, never by
// running out of time, so the window can offer a repair.
TEST_F(GstSessionTest, ACutShortMovieIsToldApartAtOnce) {
    const std::string path = TestClips::CutShortMovie();
    ASSERT_FALSE(path.empty());
    for (int round = 0; round < 5; ++round) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(real.player.OpenMovie(path, nullptr, {}));
        EXPECT_EQ(real.player.GetOpenError(), MediaError::CutShort) << "round " << round;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
            << "not the time limit";
    }
    const struct {
        std::string path;
        MediaError error;
    } others[] = {
        {TestClips::Folder() + "/nothing-here.mp4", MediaError::FileNotFound},
        {TestClips::Folder(), MediaError::NotAFile},
        {TestClips::Make("noise.mp4", std::string(4096, '\x5a')), MediaError::NotAMovie},
    };
    for (const auto& other : others) {
        EXPECT_FALSE(real.player.OpenMovie(other.path, nullptr, {}));
        EXPECT_EQ(real.player.GetOpenError(), other.error) << other.path;
    }
    // Those others are said to the user; the movie cut short is left to the repair offer.
    EXPECT_EQ(real.reporter->reports.size(), std::size(others));
    real.reporter->reports.clear();
}

} // namespace
