// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driven as an impatient user drives it: a seeded random run of play, pause,
// seeks, steps, double speed, stop, volume and the next movie, over movies the size of a
// camera's, on real pipelines in a real window. After every operation the contract holds:
// paused, the position holds; playing, it advances at the rate and the picture changes; no
// call keeps the window's thread for long. Run with the machine's sound output as it is
// (none on a bare machine) and again beside a sound server's null sink
// (scripts/with-null-sound-sink.sh); ROVANA_SOAK_SOUND says which is expected.
#include "media/gst/SoundOutput.h"
#include "tests/media/gst/CameraMovies.h"
#include "tests/media/gst/GstTestSupport.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The window's thread is never kept longer than this by one call.
constexpr auto kCallLimit = std::chrono::milliseconds(200);
// Opening waits for the first picture: a 4K frame takes a while on two cores.
constexpr auto kOpenLimit = std::chrono::milliseconds(3000);
constexpr int kOperations = 200;
constexpr std::uint32_t kDefaultSeed = 20261213;

enum class Op {
    Play,
    Pause,
    KeyFrameSeek, // a drag of the slider: key frames, then an accurate seek where it lets go
    AccurateSeek,
    StepForward,
    StepForwardTen,
    StepBackward,
    StepBackwardTen,
    DoubleRate,
    NormalRate,
    Stop,
    Volume,
    Mute,
    NextMovie,
};

const char* Name(Op op) {
    static const char* const names[] = {"play",     "pause",   "key-frame seek", "accurate seek", "step +1",
                                        "step +10", "step -1", "step -10",       "rate 2x",       "rate 1x",
                                        "stop",     "volume",  "mute",           "next movie"};
    return names[static_cast<int>(op)];
}

// Play and pause come most often, as they do in use.
Op Pick(std::mt19937& random) {
    static const std::vector<std::pair<Op, int>> weights = {
        {Op::Play, 6},        {Op::Pause, 5},          {Op::KeyFrameSeek, 2}, {Op::AccurateSeek, 3},
        {Op::StepForward, 2}, {Op::StepForwardTen, 1}, {Op::StepBackward, 2}, {Op::StepBackwardTen, 1},
        {Op::DoubleRate, 1},  {Op::NormalRate, 1},     {Op::Stop, 1},         {Op::Volume, 1},
        {Op::Mute, 1},        {Op::NextMovie, 1},
    };
    int total = 0;
    for (const auto& [op, weight] : weights)
        total += weight;
    int roll = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (const auto& [op, weight] : weights) {
        if (roll < weight)
            return op;
        roll -= weight;
    }
    return Op::Play;
}

// A checksum of the frame on screen; 0 when there is none.
std::uint64_t ShownPicture(CMoviePlayer& player) {
    std::int32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> frame = player.CaptureFrame(&size);
    if (!frame)
        return 0;
    std::uint64_t hash = 1469598103934665603ull;
    for (std::int32_t i = 0; i < size; i += 61)
        hash = (hash ^ frame[static_cast<std::size_t>(i)]) * 1099511628211ull;
    return hash;
}

class PlaybackSoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* expected = std::getenv("ROVANA_SOAK_SOUND");
        const bool wantSound = expected && std::string(expected) == "null-sink";
        SoundOutput probe;
        if (probe.HasDevice() != wantSound)
            GTEST_SKIP() << (wantSound ? "no sound server to play to" : "this machine has a sound device");
        owner.resize(800, 600);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        for (const TestClip* clip :
             {&camera_movies::kFullHdH264Aac, &camera_movies::kHdH264Pcm, &camera_movies::kUhdH265Aac}) {
            movies.push_back(TestClips::CameraMovie(*clip));
            ASSERT_FALSE(movies.back().empty()) << "ffmpeg could not make " << clip->name;
        }
    }

    // Runs the call and says how long it kept this thread.
    template <typename Call> Clock::duration Timed(Call&& call) {
        const auto started = Clock::now();
        call();
        return Clock::now() - started;
    }

    // Lets the event loop run for a while, as the window's does between a user's commands.
    static void Idle(int ms) {
        WaitUntil([] { return false; }, ms);
    }

    WindowHandle AsOwner() { return static_cast<WindowHandle>(static_cast<QWidget*>(&owner)); }

    enum class Mode { Stopped, Paused, Playing };

    RecordingOwner owner;
    RealPlayer real;
    std::vector<std::string> movies;
};

TEST_F(PlaybackSoakTest, TwoHundredRandomOperationsKeepTheContract) {
    std::uint32_t seed = kDefaultSeed;
    if (const char* given = std::getenv("ROVANA_SOAK_SEED"))
        seed = static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (ROVANA_SOAK_SEED=" + std::to_string(seed) +
                 " repeats this run)");
    std::mt19937 random(seed);
    const VideoRect rect{10, 10, 650, 370};

    std::size_t current = 0;
    ASSERT_TRUE(real.player.OpenMovie(movies[current], AsOwner(), rect));
    Mode mode = Mode::Stopped;
    double rate = 1.0;
    std::int64_t duration = real.player.GetDuration();

    // ROVANA_SOAK_OPS="rate 2x,play" replays a given sequence instead, to narrow down a failure.
    std::vector<Op> given;
    if (const char* ops = std::getenv("ROVANA_SOAK_OPS")) {
        std::stringstream list(ops);
        for (std::string name; std::getline(list, name, ',');)
            for (int o = 0; o <= static_cast<int>(Op::NextMovie); ++o)
                if (name == Name(static_cast<Op>(o)))
                    given.push_back(static_cast<Op>(o));
    }
    const int count = given.empty() ? kOperations : static_cast<int>(given.size());
    std::ostringstream history;
    for (int i = 0; i < count; ++i) {
        const Op op = given.empty() ? Pick(random) : given[static_cast<std::size_t>(i)];
        history << i << ":" << Name(op) << " ";
        SCOPED_TRACE("operation " + std::to_string(i) + ", " + Name(op) + ", movie " + movies[current] +
                     "\nso far: " + history.str());
        const std::int32_t somewhere = std::uniform_int_distribution<std::int32_t>(
            0, static_cast<std::int32_t>(duration * 9 / 10))(random);
        Clock::duration took{};
        auto limit = kCallLimit;
        switch (op) {
        case Op::Play:
            took = Timed([&] {
                if (rate == 1.0)
                    real.player.SetRate(1.0);
                real.player.Play();
            });
            mode = Mode::Playing;
            break;
        case Op::Pause:
            took = Timed([&] { real.player.Pause(); });
            mode = mode == Mode::Stopped ? Mode::Stopped : Mode::Paused;
            if (mode == Mode::Stopped)
                mode = Mode::Paused; // paused at the start is paused
            break;
        case Op::KeyFrameSeek:
            took = Timed([&] {
                real.player.SetScrubbing(true);
                for (int k = 0; k < 5; ++k)
                    real.player.SetPosition(somewhere + k * 150);
                real.player.SetScrubbing(false);
            });
            if (mode == Mode::Stopped)
                mode = Mode::Paused;
            break;
        case Op::AccurateSeek:
            took = Timed([&] { real.player.SetPosition(somewhere); });
            if (mode == Mode::Stopped && somewhere != 0)
                mode = Mode::Paused;
            break;
        case Op::StepForward:
        case Op::StepForwardTen:
        case Op::StepBackward:
        case Op::StepBackwardTen: {
            const int frames = op == Op::StepForward || op == Op::StepBackward ? 1 : 10;
            const bool forward = op == Op::StepForward || op == Op::StepForwardTen;
            took = Timed([&] {
                EXPECT_TRUE(forward ? real.player.StepForward(frames) : real.player.StepBackward(frames));
            });
            mode = Mode::Paused;
            break;
        }
        case Op::DoubleRate:
        case Op::NormalRate:
            rate = op == Op::DoubleRate ? 2.0 : 1.0;
            took = Timed([&] { EXPECT_TRUE(real.player.SetRate(rate)); });
            break;
        case Op::Stop:
            took = Timed([&] { real.player.Stop(); });
            mode = Mode::Stopped;
            break;
        case Op::Volume:
            took = Timed([&] { real.player.SetVolume(std::uniform_int_distribution<int>(0, 100)(random)); });
            break;
        case Op::Mute:
            took = Timed([&] { real.player.Mute(!real.player.IsMuted()); });
            break;
        case Op::NextMovie:
            current = (current + 1) % movies.size();
            limit = kOpenLimit;
            took = Timed([&] { ASSERT_TRUE(real.player.OpenMovie(movies[current], AsOwner(), rect)); });
            mode = Mode::Stopped;
            rate = 1.0;
            duration = real.player.GetDuration();
            break;
        }
        EXPECT_LE(took, limit) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                               << " ms";
        took = Timed([&] { EXPECT_EQ(real.player.IsPlaying(), mode == Mode::Playing); });
        EXPECT_LE(took, kCallLimit) << "IsPlaying";

        // The picture and the position settle after a seek or a step: at 4K, an accurate
        // seek decodes up to a second of pictures first.
        Idle(350);
        if (mode != Mode::Playing) {
            // Settled once the picture has held for a second: the key frame a drag shows
            // can stand for a while before the exact frame replaces it.
            std::uint64_t shown = ShownPicture(real.player);
            for (int round = 0, held = 0; round < 40 && held < 4; ++round) {
                Idle(250);
                const std::uint64_t now = ShownPicture(real.player);
                held = now == shown ? held + 1 : 0;
                shown = now;
            }
        } else {
            // Playing on from a seek or a new rate starts once its first picture is decoded
            // (until then the position reads where the seek goes); a movie that does not
            // move on within the engine's own limit is frozen.
            const std::int64_t from = real.player.GetPosition();
            const bool nearTheEnd = from >= duration - 1500;
            bool moving = false;
            for (const auto started = Clock::now();
                 !moving && Clock::now() - started < std::chrono::seconds(3);) {
                const std::int64_t a = real.player.GetPosition();
                Idle(200);
                moving = real.player.GetPosition() - a >= rate * 100;
            }
            EXPECT_TRUE(moving || nearTheEnd) << "frozen at " << from << ", reads as "
                                              << (real.player.IsPlaying() ? "playing" : "not playing");
        }
        real.player.CheckMovieEnd();
        const std::int64_t before = real.player.GetPosition();
        const std::uint64_t pictureBefore = ShownPicture(real.player);
        const auto watched = Clock::now();
        Idle(600);
        const bool ended = real.player.CheckMovieEnd();
        const std::int64_t after = real.player.GetPosition();
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - watched).count();
        const std::uint64_t pictureAfter = ShownPicture(real.player);
        EXPECT_NE(pictureAfter, 0u) << "no picture";
        if (mode == Mode::Playing) {
            // At the end, a movie stays running on its last frame.
            const bool atTheEnd = ended || after >= duration - 100 || before + rate * wallMs * 0.6 > duration;
            if (!atTheEnd) {
                const double advanced = static_cast<double>(after - before);
                // Two cores decode 4K H.265 at about its own pace, not twice that: at double
                // speed the sound then waits for the pictures, and the movie moves on at least
                // at normal speed.
                const bool uhd = real.player.GetVideoWidth() > 1920;
                const double least = uhd ? std::min(rate, 1.0) : rate;
                EXPECT_GT(advanced, least * wallMs * 0.5)
                    << before << " -> " << after << " in " << wallMs << " ms";
                EXPECT_LT(advanced, rate * wallMs * 1.5 + 150) << before << " -> " << after;
                EXPECT_NE(pictureBefore, pictureAfter) << "the picture stands still while playing";
            }
        } else {
            EXPECT_EQ(after, before) << "the position moves while "
                                     << (mode == Mode::Paused ? "paused" : "stopped");
            EXPECT_EQ(pictureBefore, pictureAfter) << "the picture moves while not playing";
        }
        if (HasFailure())
            break; // the first broken promise says most; the rest would only repeat it
    }
    EXPECT_TRUE(real.reporter->reports.empty()) << real.reporter->reports.front().text;
    real.player.CloseMovie();
}

} // namespace
