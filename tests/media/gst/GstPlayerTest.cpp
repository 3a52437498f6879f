// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine on real GStreamer pipelines, playing clips that ffmpeg makes for the run, with
// its video in a native child window of a real owner under X.
#include "base/ProgramFolder.h"
#include "media/PackedDib.h"
#include "tests/media/gst/CameraMovies.h"
#include "tests/media/gst/GstTestSupport.h"
#include "tests/support/TestClips.h"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

using ::testing::IsEmpty;

namespace {

#define VIDEO "-f lavfi -i testsrc=size=320x240:rate=15:duration=2 "
#define AUDIO "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 "
#define H264 "-c:v libx264 -preset ultrafast -pix_fmt yuv420p "

const TestClip kH264Aac{"h264_aac.MOV", VIDEO AUDIO H264 "-c:a aac -shortest", 320, 240};
const TestClip kLong{"long_h264_aac.mp4",
                     "-f lavfi -i testsrc=size=320x240:rate=25:duration=6 "
                     "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=6 " H264
                     "-g 25 -c:a aac -shortest",
                     320, 240};
const TestClip kPattern{
    "pattern.mp4",
    "-f lavfi -i "
    "'color=c=red:s=320x480:r=15:d=2[a];color=c=blue:s=320x480:r=15:d=2[b];[a][b]hstack[out0]' " H264,
    640, 480};
const TestClip kAacOnly{"aac_only.m4a", AUDIO "-c:a aac", 0, 0};
// A second sound track (a commentary, another language): not played.
const TestClip kTwoSoundTracks{"two_sound_tracks.mp4",
                               "-f lavfi -i testsrc=size=320x240:rate=25:duration=6 "
                               "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=6 "
                               "-f lavfi -i sine=frequency=880:sample_rate=44100:duration=6 "
                               "-map 0:v -map 1:a -map 2:a " H264 "-c:a aac -shortest",
                               320, 240};

const TestClip kKinds[] = {
    kH264Aac,
    {"h264_pcm.mov", VIDEO AUDIO H264 "-c:a pcm_s16le -shortest", 320, 240},
    {"h265_aac.mp4",
     VIDEO AUDIO "-c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p -tag:v hvc1 "
                 "-c:a aac -shortest",
     320, 240},
    {"mjpeg_pcm.avi", VIDEO AUDIO "-c:v mjpeg -q:v 5 -pix_fmt yuvj420p -c:a pcm_s16le -shortest", 320, 240},
    {"mpeg4_mp3.AVI", VIDEO AUDIO "-c:v mpeg4 -c:a libmp3lame -shortest", 320, 240},
    {"wmv2_wma.wmv", VIDEO AUDIO "-c:v wmv2 -c:a wmav2 -shortest", 320, 240},
    {"video_only.mp4", VIDEO H264, 320, 240},
    kAacOnly,
    {"wma_only.wma", AUDIO "-c:a wmav2", 0, 0},
    // Cameras name folders and files in the user's language.
    {"行车记录_0001.MOV", VIDEO AUDIO H264 "-c:a aac -shortest", 320, 240},
    // Wrong extensions: the extension-bound ways fail and the general ones play the file.
    {"really_mp4.avi", VIDEO AUDIO H264 "-c:a aac -shortest -f mp4", 320, 240},
    {"really_mov.wmv", VIDEO AUDIO H264 "-c:a aac -shortest -f mov", 320, 240},
};

class GstPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.resize(800, 600);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    void TearDown() override {
        real.player.CloseMovie();
        EXPECT_THAT(real.reporter->reports, IsEmpty()) << real.reporter->reports.front().text;
    }
    std::string Clip(const TestClip& clip) {
        const std::string path = TestClips::Path(clip);
        EXPECT_FALSE(path.empty()) << "ffmpeg could not make " << clip.name;
        return path;
    }
    bool Open(const std::string& path) { return real.player.OpenMovie(path, AsOwner(), rect); }
    WindowHandle AsOwner() { return static_cast<WindowHandle>(static_cast<QWidget*>(&owner)); }
    QWidget* VideoWindow() { return owner.findChild<QWidget*>(QStringLiteral("rovanaVideoWindow")); }
    QWidget* FullScreenWindow() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("rovanaVideoWindow") && top->isVisible())
                return top;
        return nullptr;
    }
    bool PlayUntilRunning() {
        real.player.Play();
        return WaitUntil([&] { return real.player.IsPlaying(); }, 5000);
    }
    // Waits until the position reads the value, as it does once a seek has settled.
    bool PositionSettlesAt(std::int64_t expected) {
        return WaitUntil([&] { return real.player.GetPosition() == expected; }, 10000);
    }
    bool PlaysOnPast(std::int64_t position) {
        return WaitUntil([&] { return real.player.GetPosition() > position; }, 10000);
    }
    struct Progress {
        double advancedMs = 0;
        double wallMs = 0;
        bool ended = false; // the movie ended on the way
        double Ratio() const { return wallMs > 0 ? advancedMs / wallMs : 0; }
    };
    // The movie advanced more than low and less than high times as fast as the wall clock.
    static void ExpectPace(const Progress& progress, double low, double high) {
        EXPECT_GT(progress.Ratio(), low) << progress.advancedMs << " ms in " << progress.wallMs << " ms";
        EXPECT_LT(progress.Ratio(), high) << progress.advancedMs << " ms in " << progress.wallMs << " ms";
    }
    // Plays on until the position has advanced by at least span ms, and measures how long
    // that took by the wall clock.
    Progress MeasureProgress(std::int64_t span) {
        Progress progress;
        const std::int64_t from = real.player.GetPosition();
        const auto started = std::chrono::steady_clock::now();
        std::int64_t position = from;
        WaitUntil(
            [&] {
                progress.ended = real.player.CheckMovieEnd() || progress.ended;
                position = real.player.GetPosition();
                return position - from >= span || progress.ended;
            },
            15000);
        progress.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        progress.advancedMs = static_cast<double>(position - from);
        return progress;
    }

    RecordingOwner owner;
    VideoRect rect{10, 10, 330, 250};
    RealPlayer real;
};

class KindTest : public GstPlayerTest, public ::testing::WithParamInterface<TestClip> {};

TEST_P(KindTest, OpensAndPlaysEveryKindACameraWrites) {
    const TestClip& clip = GetParam();
    const std::string path = Clip(clip);
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(Open(path));
    EXPECT_TRUE(real.player.IsOpen());
    EXPECT_EQ(real.player.IsAudioOnly(), clip.width == 0);
    EXPECT_EQ(real.player.GetVideoWidth(), clip.width);
    EXPECT_EQ(real.player.GetVideoHeight(), clip.height);
    EXPECT_NEAR(static_cast<double>(real.player.GetDuration()), 2000.0, 150.0);
    EXPECT_EQ(real.player.GetPosition(), 0);
    EXPECT_EQ(VideoWindow() != nullptr, clip.width != 0);
    ASSERT_TRUE(PlayUntilRunning());
    EXPECT_TRUE(WaitUntil([&] { return real.player.GetPosition() > 300; }, 5000))
        << "the clock does not advance";
    EXPECT_FALSE(real.player.CheckMovieEnd());
    EXPECT_EQ(real.player.CloseMovie(), S_OK);
    EXPECT_FALSE(real.player.IsOpen());
    EXPECT_EQ(VideoWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Clips, KindTest, ::testing::ValuesIn(kKinds), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// What a camera leaves behind when it fails, and what a user may pick by mistake. Each is
// refused at once (how fast is measured by bench/media/compare-with-gst-play.py against
// gst-discoverer-1.0), leaves no window behind, and the player stays good for a real movie.
TEST_F(GstPlayerTest, RefusesBrokenInputCleanly) {
    const std::string good = Clip(kH264Aac);
    const std::string cutShort = TestClips::CutShortMovie();
    ASSERT_FALSE(cutShort.empty());
    std::string half;
    {
        std::ifstream in(good, std::ios::binary);
        half.assign(std::istreambuf_iterator<char>(in), {});
        half.resize(half.size() / 2);
    }
    std::mt19937 random(7);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string folder = TestClips::Folder() + "/folder.mov";
    std::filesystem::create_directories(folder);
    // A file the size of a long recording that holds nothing (a card's file system gone bad):
    // sparse, so it takes no room.
    const std::string sparse = TestClips::Make("sparse.MOV", "");
    std::filesystem::resize_file(sparse, 2ull << 30);
    const struct {
        const char* what;
        std::string path;
        const char* reason; // the words the user is told, "" for the repair offer instead
    } cases[] = {
        {"cut short by a power loss, no index", cutShort, ""},
        {"cut in half (its index is written last)", TestClips::Make("truncated.MOV", half), ""},
        {"empty", TestClips::Make("empty.mp4", ""), "the file is empty"},
        {"random bytes", TestClips::Make("random.mp4", noise), "it is not a movie"},
        {"random bytes named like a camera's", TestClips::Make("random.MOV", noise), "it is not a movie"},
        {"random bytes named like a WMV", TestClips::Make("random.wmv", noise), "it is not a movie"},
        {"random bytes named like an AVI", TestClips::Make("random.avi", noise), "it is not a movie"},
        {"2 GB of nothing", sparse, "it is not a movie"},
        {"text", TestClips::Make("text.mov", "not a movie\n"), "it is not a movie"},
        {"a folder", folder, "it is a folder or a device, not a file"},
        {"missing", TestClips::Folder() + "/missing.mp4", "there is no such file"},
    };
    for (const auto& c : cases) {
        real.reporter->reports.clear();
        EXPECT_FALSE(Open(c.path)) << c.what;
        EXPECT_FALSE(real.player.IsOpen()) << c.what;
        EXPECT_EQ(VideoWindow(), nullptr) << c.what;
        if (*c.reason == '\0') {
            EXPECT_THAT(real.reporter->reports, IsEmpty()) << c.what;
        } else {
            ASSERT_EQ(real.reporter->reports.size(), 1u) << c.what;
            EXPECT_EQ(real.reporter->reports[0].text, "Cannot open \"" + c.path + "\": " + c.reason + ".")
                << c.what;
        }
        real.player.CloseMovie();
    }
    real.reporter->reports.clear();
    EXPECT_TRUE(Open(good));
}

TEST_F(GstPlayerTest, OpeningMakesTheProgramFolderCurrent) {
    std::filesystem::current_path(TestClips::Folder());
    ASSERT_TRUE(Open(Clip(kH264Aac)));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(GetProgramFolder()));
}

TEST_F(GstPlayerTest, PauseSeekStopAndPlayAgain) {
    ASSERT_TRUE(Open(Clip(kLong)));
    EXPECT_NEAR(static_cast<double>(real.player.GetDuration()), 6000.0, 100.0);
    ASSERT_TRUE(PlayUntilRunning());
    ASSERT_TRUE(WaitUntil([&] { return real.player.GetPosition() > 200; }, 5000));
    real.player.Pause();
    EXPECT_FALSE(real.player.IsPlaying());
    EXPECT_TRUE(real.player.IsOpen());

    // Seeks land exactly where asked, not on the key frame before.
    for (std::int32_t target : {1540, 360, 4000}) {
        EXPECT_EQ(real.player.SetPosition(target), S_OK);
        EXPECT_TRUE(PositionSettlesAt(target)) << target << " reads " << real.player.GetPosition();
    }
    real.player.Stop();
    EXPECT_FALSE(real.player.IsPlaying());
    EXPECT_TRUE(real.player.IsOpen());
    EXPECT_TRUE(PositionSettlesAt(0)) << real.player.GetPosition();
    const auto played = std::chrono::steady_clock::now();
    ASSERT_TRUE(PlayUntilRunning());
    ASSERT_TRUE(PlaysOnPast(100));
    // Played from the start, it can be no further on than the time it has had.
    const std::int64_t afterRestart = real.player.GetPosition();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - played);
    EXPECT_LE(afterRestart, elapsed.count() + 200) << "plays from the start after a stop, not from 4000";
}

// Pause, then Play, straight after each other, on a movie as large as a camera's: its
// streams fill the pipeline's queues, and sound with nowhere to go must still take its
// buffers at the clock's pace, or the pause never comes about and the movie freezes.
TEST_F(GstPlayerTest, PauseThenPlayResumesACameraSizeMovie) {
    const std::string movie = TestClips::CameraMovie(camera_movies::kFullHdH264Aac);
    ASSERT_FALSE(movie.empty());
    ASSERT_TRUE(Open(movie));
    ASSERT_TRUE(PlayUntilRunning());
    ASSERT_TRUE(PlaysOnPast(1500));
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        real.player.Pause();
        QTest::qWait(300);
        const std::int64_t paused = real.player.GetPosition();
        QTest::qWait(900);
        EXPECT_EQ(real.player.GetPosition(), paused) << "holds while paused";
        EXPECT_FALSE(real.player.IsPlaying());
        real.player.Play();
        const Progress progress = MeasureProgress(900);
        ExpectPace(progress, 0.6, 1.6);
        EXPECT_TRUE(real.player.IsPlaying());
    }
}

// The resident set of the player's process, in KiB.
long ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// A drive's playlist of thirty camera movies, each played a little and closed: what one movie
// took (its pipeline, its decoder's pictures, the queues' read-ahead, the sinks' pools) goes
// with it, so the player holds no more after the thirtieth than after the fifth. Holding on
// to a single 1080p picture a movie would show as 75 MB.
TEST_F(GstPlayerTest, ResidentMemoryStaysFlatOverAPlaylistOfThirtyMovies) {
    const std::string movies[] = {TestClips::CameraMovie(camera_movies::kFullHdH264Aac),
                                  TestClips::CameraMovie(camera_movies::kHdH264Pcm)};
    for (const std::string& movie : movies)
        ASSERT_FALSE(movie.empty());
    long afterFifth = 0;
    for (int clip = 1; clip <= 30; ++clip) {
        SCOPED_TRACE("clip " + std::to_string(clip));
        ASSERT_TRUE(Open(movies[clip % 2]));
        ASSERT_TRUE(PlayUntilRunning());
        ASSERT_TRUE(PlaysOnPast(400));
        real.player.CloseMovie();
        QTest::qWait(50);
        if (clip == 5)
            afterFifth = ResidentKib();
    }
    const long afterThirtieth = ResidentKib();
    ASSERT_GT(afterFifth, 0);
    EXPECT_LT(afterThirtieth - afterFifth, 24 * 1024)
        << "after the 5th movie " << afterFifth << " KiB, after the 30th " << afterThirtieth << " KiB";
}

TEST_F(GstPlayerTest, DoubleRateAdvancesAboutTwiceAsFastAsTheClock) {
    ASSERT_TRUE(Open(Clip(kLong)));
    ASSERT_TRUE(real.player.SetRate(2.0));
    ASSERT_TRUE(PlayUntilRunning());
    ASSERT_TRUE(PlaysOnPast(0));
    const Progress progress = MeasureProgress(1500);
    ExpectPace(progress, 1.6, 2.4);
    EXPECT_TRUE(real.player.SetRate(1.0));
}

// The track that is not played is taken as it comes: the place the player reports is the
// played streams', never how far that track has run ahead.
TEST_F(GstPlayerTest, ATrackNotPlayedLeavesThePositionToThePlayedOnes) {
    ASSERT_TRUE(Open(Clip(kTwoSoundTracks)));
    ASSERT_TRUE(PlayUntilRunning());
    ASSERT_TRUE(PlaysOnPast(0));
    const Progress progress = MeasureProgress(1500);
    ExpectPace(progress, 0.6, 1.6);
}

TEST_F(GstPlayerTest, EndIsReportedOnceAndTheMovieStaysRunning) {
    ASSERT_TRUE(Open(Clip(kH264Aac)));
    ASSERT_TRUE(PlayUntilRunning());
    EXPECT_TRUE(WaitUntil([&] { return real.player.CheckMovieEnd(); }, 10000));
    EXPECT_FALSE(real.player.CheckMovieEnd());
    EXPECT_TRUE(real.player.IsPlaying());
    EXPECT_NEAR(static_cast<double>(real.player.GetPosition()), 2000.0, 150.0);
    // Going back before the end plays on and ends again.
    real.player.SetPosition(1500);
    EXPECT_TRUE(WaitUntil([&] { return real.player.CheckMovieEnd(); }, 10000));
}

TEST_F(GstPlayerTest, AudioPlaysInRealTimeWithoutASoundCard) {
    ASSERT_TRUE(Open(Clip(kAacOnly)));
    ASSERT_TRUE(PlayUntilRunning());
    ASSERT_TRUE(PlaysOnPast(0));
    const Progress progress = MeasureProgress(800);
    ExpectPace(progress, 0.6, 1.6);
    EXPECT_FALSE(progress.ended) << "a sink that does not keep time runs to the end at once";
}

TEST_F(GstPlayerTest, VolumeAndMuteHoldTheirLevels) {
    ASSERT_TRUE(Open(Clip(kH264Aac)));
    EXPECT_EQ(real.player.GetVolume(), 100);
    EXPECT_EQ(real.player.SetVolume(37), S_OK);
    EXPECT_EQ(real.player.GetVolume(), 37);
    EXPECT_EQ(real.player.Mute(true), S_OK);
    EXPECT_TRUE(real.player.IsMuted());
    EXPECT_EQ(real.player.Mute(false), S_OK);
    EXPECT_EQ(real.player.GetVolume(), 37);
    EXPECT_EQ(real.player.SetVolume(150), E_INVALIDARG) << "beyond full volume";
    EXPECT_EQ(real.player.GetVolume(), 37);
}

TEST_F(GstPlayerTest, CaptureFrameGivesTheSourceFrameAtFullSize) {
    ASSERT_TRUE(Open(Clip(kPattern))); // 640x480 shown in a 320x240 rectangle
    std::int32_t size = 0;
    auto frame = real.player.CaptureFrame(&size);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(size, static_cast<std::int32_t>(40 + 640 * 480 * 4));
    std::int32_t header[3];
    std::memcpy(header, frame.get(), sizeof header);
    EXPECT_EQ(header[0], 40);
    EXPECT_EQ(header[1], 640);
    EXPECT_EQ(header[2], 480); // positive: bottom-up rows
    EXPECT_EQ(frame[14], 32);
    struct Probe {
        int x, y; // top-down picture coordinates
        int red, blue;
    } probes[] = {{100, 50, 255, 0}, {500, 50, 0, 255}, {100, 430, 255, 0}, {600, 400, 0, 255}};
    for (const Probe& p : probes) {
        const std::uint8_t* pixel = frame.get() + 40 + (479 - p.y) * 640 * 4 + p.x * 4;
        EXPECT_NEAR(pixel[2], p.red, 20) << p.x << "," << p.y;
        EXPECT_NEAR(pixel[1], 0, 20) << p.x << "," << p.y;
        EXPECT_NEAR(pixel[0], p.blue, 20) << p.x << "," << p.y;
    }
}

TEST_F(GstPlayerTest, VideoWindowSitsInTheRectangleAndPassesInputToTheOwner) {
    ASSERT_TRUE(Open(Clip(kH264Aac)));
    QWidget* video = VideoWindow();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->parentWidget(), &owner);
    EXPECT_TRUE(video->isVisible());
    EXPECT_EQ(video->geometry(), QRect(10, 10, 320, 240));
    real.player.SetVideoRect({100, 50, 500, 350});
    EXPECT_EQ(video->geometry(), QRect(100, 50, 400, 300));

    QTest::mouseDClick(video, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    ASSERT_FALSE(owner.inputs.empty());
    EXPECT_EQ(owner.inputs.back().type, QEvent::MouseButtonDblClick);
    EXPECT_EQ(owner.inputs.back().position, QPoint(120, 80)) << "in the owner's coordinates";

    real.player.ShowVideoWindow(false);
    EXPECT_FALSE(video->isVisible());
    real.player.ShowVideoWindow(true);
    EXPECT_TRUE(video->isVisible());
}

TEST_F(GstPlayerTest, FullScreenAndBackAcrossMovies) {
    ASSERT_TRUE(Open(Clip(kH264Aac)));
    ASSERT_TRUE(PlayUntilRunning());
    EXPECT_TRUE(real.player.EnterFullScreen());
    QWidget* full = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (full = FullScreenWindow()) != nullptr; }, 3000));
    EXPECT_TRUE(full->isFullScreen());
    // A double-click anywhere on the full-screen video reaches the owner.
    owner.inputs.clear();
    QTest::mouseDClick(full, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(owner.inputs.size(), 1u);
    EXPECT_EQ(owner.inputs[0].type, QEvent::MouseButtonDblClick);
    QTest::keyClick(full, Qt::Key_Escape);
    EXPECT_EQ(owner.inputs.back().type, QEvent::KeyPress);

    // The next movie opens in full screen too.
    real.player.CloseMovie();
    EXPECT_TRUE(real.player.IsFullScreen());
    EXPECT_EQ(FullScreenWindow(), nullptr);
    ASSERT_TRUE(Open(Clip(kLong)));
    EXPECT_TRUE(real.player.IsFullScreen());
    EXPECT_NE(FullScreenWindow(), nullptr);

    EXPECT_TRUE(real.player.LeaveFullScreen());
    EXPECT_EQ(FullScreenWindow(), nullptr);
    ASSERT_NE(VideoWindow(), nullptr);
    EXPECT_TRUE(VideoWindow()->isVisible());
    ASSERT_TRUE(PlayUntilRunning());
}

TEST_F(GstPlayerTest, AFileRemovedOrCutWhilePlayingEndsTheMovie) {
    for (bool cut : {false, true}) {
        const std::string copy = TestClips::Folder() + (cut ? "/cut.mp4" : "/removed.mp4");
        std::filesystem::copy_file(Clip(kLong), copy, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Open(copy));
        ASSERT_TRUE(PlayUntilRunning());
        ASSERT_TRUE(PlaysOnPast(200));
        if (cut)
            std::filesystem::resize_file(copy, std::filesystem::file_size(copy) / 3);
        else
            std::filesystem::remove(copy);
        real.player.SetPosition(3000); // reads from the cut part at once
        EXPECT_TRUE(WaitUntil([&] { return real.player.CheckMovieEnd(); }, 15000)) << copy;
        real.player.CloseMovie();
    }
}

// The owner window goes while the movie is open (the main window closing before the movie
// does): the video never draws into, and is never handed, a window that no longer exists,
// no video window stays on screen, and the movie plays on without a picture.
TEST_F(GstPlayerTest, OwnerGoingAwayLeavesTheEngineSound) {
    enum class State { Playing, Paused, FullScreen };
    for (State state : {State::Playing, State::Paused, State::FullScreen}) {
        SCOPED_TRACE(state == State::Playing ? "playing" : state == State::Paused ? "paused" : "full screen");
        auto* early = new RecordingOwner;
        early->resize(400, 300);
        early->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(early));
        ASSERT_TRUE(real.player.OpenMovie(Clip(kLong),
                                          static_cast<WindowHandle>(static_cast<QWidget*>(early)), rect));
        ASSERT_TRUE(PlayUntilRunning());
        ASSERT_TRUE(PlaysOnPast(200));
        if (state == State::Paused)
            real.player.Pause();
        if (state == State::FullScreen) {
            ASSERT_TRUE(real.player.EnterFullScreen());
            ASSERT_TRUE(WaitUntil([&] { return FullScreenWindow() != nullptr; }, 5000));
        }

        delete early;
        EXPECT_EQ(FullScreenWindow(), nullptr);
        EXPECT_TRUE(real.player.IsOpen());
        if (state == State::Paused) {
            EXPECT_FALSE(real.player.IsPlaying());
            real.player.Play(); // from the pause, into no window
        }
        EXPECT_TRUE(PlaysOnPast(real.player.GetPosition() + 300));
        EXPECT_FALSE(real.player.EnterFullScreen()) << "there is no owner to come back to";
        EXPECT_EQ(FullScreenWindow(), nullptr);
        EXPECT_TRUE(real.player.LeaveFullScreen());
        EXPECT_FALSE(real.player.IsFullScreen());
        EXPECT_EQ(FullScreenWindow(), nullptr);
        EXPECT_EQ(real.player.CloseMovie(), S_OK);
    }
    // The next owner gets its picture back.
    ASSERT_TRUE(Open(Clip(kH264Aac)));
    ASSERT_NE(VideoWindow(), nullptr);
    EXPECT_TRUE(VideoWindow()->isVisible());
    ASSERT_TRUE(PlayUntilRunning());
    EXPECT_TRUE(real.player.EnterFullScreen());
    EXPECT_NE(FullScreenWindow(), nullptr);
    EXPECT_TRUE(real.player.LeaveFullScreen());
}

TEST_F(GstPlayerTest, ClosingAndReopeningManyTimesStaysClean) {
    const std::string a = Clip(kH264Aac);
    const std::string b = Clip(kAacOnly);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Open(i % 2 ? b : a));
        if (i % 3 == 0)
            real.player.Play();
        // Opening over an open movie drops it without a stop.
    }
    real.player.CloseMovie();
    EXPECT_EQ(VideoWindow(), nullptr);
    EXPECT_EQ(FullScreenWindow(), nullptr);
}

} // namespace
