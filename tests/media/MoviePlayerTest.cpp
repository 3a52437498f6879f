// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's logic against a hand-written back end: how a movie is opened (which streams
// play, when opening is tried again), the sessions it keeps and lets go, scrubbing and
// frame stepping, the sticky full-screen flag, the volume, the events and the reports.
#include "media/MoviePlayer.h"

#include "base/ProgramFolder.h"
#include "media/OpenStrategy.h"
#include "tests/media/FakeMediaSession.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Each test gets a fresh fixture. The player's back end and the test share one FakeWorld, so the
// test can script the back end's results and read its call log, and the reporter collects every
// report the player makes.
class MoviePlayerTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeWorld> world = std::make_shared<FakeWorld>();
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    // The player is held by unique_ptr so that a test can reset it and check what destroying the
    // player does to its session.
    std::unique_ptr<CMoviePlayer> player =
        std::make_unique<CMoviePlayer>(std::make_shared<FakeMediaBackend>(world), reporter);
    // The owner handle is only the address of this int. The tests tell it apart from null and
    // never use it as a window; the log names it "owner", or "null" once it is detached.
    int ownerWindow = 0;
    WindowHandle owner = &ownerWindow;
    // The fields read as left, top, right, bottom: 650 − 10 = 640 wide and 500 − 20 = 480 high,
    // which is the "PlaceVideo 10,20,640x480" entry the opening test expects for a 640×480 video.
    VideoRect rect{10, 20, 650, 500};

    bool Open(const std::string& path = "/clips/a.mp4", bool withOwner = true) {
        return player->OpenMovie(path, withOwner ? owner : nullptr, rect);
    }
    // Returns the log entries made after a mark taken as world->log.size() before an action, so a
    // check sees only that action's calls; the mark must not exceed the log's current size.
    std::vector<std::string> LogAfter(std::size_t mark) const {
        return {world->log.begin() + static_cast<std::ptrdiff_t>(mark), world->log.end()};
    }
    // Keeps only the report texts and drops the captions, for tests that check what was said.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& r : reporter->reports)
            out.push_back(r.text);
        return out;
    }
};

// Fields in order are kind, decodable, format, width and height, then the frame rate the step
// tests depend on (30 here); a rate of 0 makes stepping back fail.
const MediaStream kH264{StreamKind::Video, true, "video/x-h264", 640, 480, 30, 1};
// Listed ahead of kH264 in OnlyTheFirstOfAKindPlays, where it wins, so the place in the list
// decides which video plays, not the size or format.
const MediaStream kH265{StreamKind::Video, true, "video/x-h265", 3840, 2160, 30, 1};
const MediaStream kAac{StreamKind::Audio, true, "audio/mpeg", 0, 0, 0, 1};
const MediaStream kPcm{StreamKind::Audio, true, "audio/x-raw", 0, 0, 0, 1};
// Takes a copy, so the shared constants keep decodable set to true.
MediaStream Undecodable(MediaStream stream) {
    stream.decodable = false;
    return stream;
}
// Its kind is Other, so it is never chosen even though it can be decoded.
const MediaStream kSubtitles{StreamKind::Other, true, "text/x-raw", 0, 0, 0, 1};

// ---- how a movie is opened

struct OpenCase {
    const char* name;
    std::vector<MediaStream> streams;
    // Queued as the back end's Open results, one for each session made; with an empty list, the
    // open succeeds on the first session.
    std::vector<MediaError> openResults; // of the sessions in turn
    bool opens;
    // Checked against sessionsMade, and on a failed open also against sessionsGone.
    int sessions;                    // sessions tried
    std::vector<std::string> played; // formats, in order
    // What GetOpenError must return after the attempt: None on success.
    MediaError openError;
};

class OpenStrategyTest : public MoviePlayerTest, public ::testing::WithParamInterface<OpenCase> {};

// Opening has three outcomes: the open succeeds with the chosen streams, it fails on the first
// session, or it fails once and is tried once more.
TEST_P(OpenStrategyTest, PlaysTheRightStreamsAndTriesAgainOnlyWhenItMayHelp) {
    const OpenCase& c = GetParam();
    world->streams = c.streams;
    // The results are consumed in order, one per session, so a single TimedOut followed by nothing
    // lets the second session open.
    world->results["Open"].assign(c.openResults.begin(), c.openResults.end());
    EXPECT_EQ(Open(), c.opens);
    EXPECT_EQ(player->IsOpen(), c.opens);
    EXPECT_EQ(world->sessionsMade, c.sessions);
    EXPECT_EQ(player->GetOpenError(), c.openError);
    if (!c.opens) {
        // A failed open must release every session it made, the retried one included.
        EXPECT_EQ(world->sessionsGone, c.sessions) << "a failed session is let go";
        // Said at once, naming the file; a movie cut short is left to the repair offer.
        if (c.openError == MediaError::CutShort) {
            EXPECT_THAT(reporter->reports, IsEmpty());
        } else {
            // Exactly one report, so a retried failure is not reported twice.
            ASSERT_EQ(reporter->reports.size(), 1u);
            EXPECT_EQ(reporter->reports[0].caption, "Derizad Ezodud");
            EXPECT_THAT(reporter->reports[0].text, ::testing::HasSubstr("\"/clips/a.mp4\""));
        }
        return;
    }
    EXPECT_THAT(world->played, ElementsAreArray(c.played));
    // The movie counts as video only if the first played format starts with "video/" (rfind at 0
    // is a prefix test); with nothing played, it counts as audio-only.
    const bool video = !c.played.empty() && c.played.front().rfind("video/", 0) == 0;
    EXPECT_EQ(player->IsAudioOnly(), !video);
}

// Only TimedOut leads to a second session: FileNotFound and CutShort stop after one session, and
// two time-outs give up after two, leaving TimedOut as the open error.
INSTANTIATE_TEST_SUITE_P(Movies, OpenStrategyTest,
                         ::testing::Values(OpenCase{"VideoAndAudioBothPlay",
                                                    {kH264, kAac},
                                                    {},
                                                    true,
                                                    1,
                                                    {"video/x-h264", "audio/mpeg"},
                                                    MediaError::None},
                                           OpenCase{"AStreamThatCannotBeDecodedLeavesTheOthers",
                                                    {Undecodable(kH265), kAac},
                                                    {},
                                                    true,
                                                    1,
                                                    {"audio/mpeg"},
                                                    MediaError::None},
                                           OpenCase{"OnlyTheFirstOfAKindPlays",
                                                    {kH265, kH264, kAac, kPcm, kSubtitles},
                                                    {},
                                                    true,
                                                    1,
                                                    {"video/x-h265", "audio/mpeg"},
                                                    MediaError::None},
                                           OpenCase{"NothingPlayableFailsAtOnce",
                                                    {Undecodable(kH264), kSubtitles},
                                                    {},
                                                    false,
                                                    1,
                                                    {},
                                                    MediaError::NoPlayableStream},
                                           OpenCase{"ACutShortMovieFailsAtOnceAndSaysSo",
                                                    {kH264},
                                                    {MediaError::CutShort},
                                                    false,
                                                    1,
                                                    {},
                                                    MediaError::CutShort},
                                           OpenCase{"AMissingFileFailsAtOnce",
                                                    {},
                                                    {MediaError::FileNotFound},
                                                    false,
                                                    1,
                                                    {},
                                                    MediaError::FileNotFound},
                                           OpenCase{"ATimeOutIsTriedOnceMore",
                                                    {kH264, kAac},
                                                    {MediaError::TimedOut},
                                                    true,
                                                    2,
                                                    {"video/x-h264", "audio/mpeg"},
                                                    MediaError::None},
                                           OpenCase{"TwoTimeOutsFail",
                                                    {kH264},
                                                    {MediaError::TimedOut, MediaError::TimedOut},
                                                    false,
                                                    2,
                                                    {},
                                                    MediaError::TimedOut}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first argument is the candidate and the second the streams already chosen: a decodable video
// or audio stream is taken only when no stream of its kind was chosen before, so kPcm loses to an
// earlier kAac.
TEST(ChooseStreamTest, FirstDecodableVideoAndAudioOnly) {
    EXPECT_TRUE(ChooseStream(kH264, {}));
    EXPECT_TRUE(ChooseStream(kAac, {kH264}));
    EXPECT_FALSE(ChooseStream(kH265, {kH264}));
    EXPECT_FALSE(ChooseStream(kPcm, {kH264, kAac}));
    EXPECT_FALSE(ChooseStream(Undecodable(kH264), {}));
    EXPECT_FALSE(ChooseStream(kSubtitles, {}));
}

// A space becomes %20, '#' becomes %23 and '%' becomes %25. Each byte of a non-ASCII UTF-8 name is
// encoded on its own in uppercase hex, and "." and ".." segments are removed before encoding.
TEST(FileUriTest, EncodesEveryByteAURIMayNotCarry) {
    const struct {
        std::string path;
        std::string uri;
    } rows[] = {
        {"/v/a.MOV", "file:///v/a.MOV"},
        {"/v/my clip #1 100%.mp4", "file:///v/my%20clip%20%231%20100%25.mp4"},
        {"/v/行车.MOV", "file:///v/%E8%A1%8C%E8%BD%A6.MOV"},
        {"/v/./x/../a.mp4", "file:///v/a.mp4"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ToFileUri(row.path), row.uri) << row.path;
    // A relative path is resolved against the current directory, so it matches the URI of the same
    // name joined to current_path().
    const std::string relative = ToFileUri("a.mp4");
    EXPECT_EQ(relative, ToFileUri((std::filesystem::current_path() / "a.mp4").string()));
}

TEST_F(MoviePlayerTest, OpeningSizesAttachesPlacesAndShowsTheVideo) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(player->GetVideoWidth(), 640);
    EXPECT_EQ(player->GetVideoHeight(), 480);
    EXPECT_FALSE(player->IsAudioOnly());
    EXPECT_EQ(world->Entries("Open").front(), "Open file:///clips/a.mp4");
    // Opening logs five calls in this order: open, set the volume to 100, attach to the owner,
    // place the video, show it.
    const auto afterOpen = std::find(world->log.begin(), world->log.end(), "Open file:///clips/a.mp4");
    EXPECT_THAT(
        std::vector<std::string>(afterOpen + 1, world->log.end()),
        ElementsAre("SetVolume 100", "SetVideoOwner owner", "PlaceVideo 10,20,640x480", "ShowVideo on"));
}

// With a null owner, opening neither attaches nor shows the video, yet the movie still opens.
TEST_F(MoviePlayerTest, WithoutOwnerTheWindowIsLeftAlone) {
    ASSERT_TRUE(Open("/v/a.mp4", false));
    EXPECT_TRUE(player->IsOpen());
    EXPECT_THAT(world->Entries("SetVideoOwner"), IsEmpty());
    EXPECT_THAT(world->Entries("ShowVideo"), IsEmpty());
}

TEST_F(MoviePlayerTest, ABackEndThatCannotStartFailsTheOpen) {
    // Makes the back end refuse to start a session; the player reports this as Refused, not as an
    // error from Open.
    world->refuseSessions = true;
    EXPECT_FALSE(Open());
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(player->GetOpenError(), MediaError::Refused);
}

TEST_F(MoviePlayerTest, EmptyPathClosesTheMovie) {
    ASSERT_TRUE(Open());
    const std::size_t mark = world->log.size();
    // An empty path is a request to close: it returns true, stops the old movie and releases its
    // session, and starts no new one.
    EXPECT_TRUE(player->OpenMovie("", owner, rect));
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(LogAfter(mark).front(), "Stop");
    EXPECT_EQ(world->sessionsMade, 1);
    EXPECT_EQ(world->sessionsGone, 1);
}

TEST_F(MoviePlayerTest, OpeningMakesTheProgramFolderCurrent) {
    // The current directory is moved away first, so the check afterwards proves that the open
    // changed it.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    ASSERT_TRUE(Open());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(GetProgramFolder()));
}

// ---- the session's life

TEST_F(MoviePlayerTest, CloseStopsDetachesAndLetsTheSessionGo) {
    ASSERT_TRUE(Open());
    const std::size_t mark = world->log.size();
    EXPECT_EQ(player->CloseMovie(), S_OK);
    // Closing stops playback, detaches the window and then releases the session, and it resets the
    // size to 0.
    EXPECT_THAT(LogAfter(mark), ElementsAre("Stop", "SetVideoOwner null", "session gone"));
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(player->GetVideoWidth(), 0);
    ASSERT_TRUE(Open());
    // Queues one failure for the next detach; the close still takes place, but its result is
    // E_FAIL.
    world->Script("SetVideoOwner", {MediaError::Refused});
    EXPECT_EQ(player->CloseMovie(), E_FAIL) << "a detach that failed is the close's result";
}

TEST_F(MoviePlayerTest, OpeningAnotherMovieOrGoingLetsTheOldSessionGoWithoutStopping) {
    ASSERT_TRUE(Open());
    std::size_t mark = world->log.size();
    ASSERT_TRUE(Open("/v/b.mov"));
    // Replacing a movie releases the old session without logging Stop first, and so does
    // destroying the player; a single string in EXPECT_THAT is matched for equality.
    EXPECT_THAT(LogAfter(mark).front(), "session gone");
    mark = world->log.size();
    player.reset();
    EXPECT_THAT(LogAfter(mark), ElementsAre("session gone"));
}

// With only an audio stream, the window calls succeed without touching the back end, full screen
// and steps return false, and capture returns nothing. None of these makes a report.
TEST_F(MoviePlayerTest, AudioOnlyMovieIsOpenWithoutAnyVideoWindowWork) {
    world->streams = {kAac};
    ASSERT_TRUE(Open("/v/song.m4a"));
    EXPECT_TRUE(player->IsOpen());
    EXPECT_TRUE(player->IsAudioOnly());
    EXPECT_EQ(player->SetVideoRect(rect), S_OK);
    player->ShowVideoWindow(false);
    EXPECT_EQ(player->AttachVideoWindow(owner), S_OK);
    EXPECT_FALSE(player->EnterFullScreen());
    EXPECT_FALSE(player->IsFullScreen());
    EXPECT_FALSE(player->StepForward());
    EXPECT_FALSE(player->StepBackward());
    // Starts at 7 so that the check proves the capture wrote 0 into it.
    std::int32_t size = 7;
    EXPECT_EQ(player->CaptureFrame(&size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_THAT(world->Entries("SetVideoOwner"), IsEmpty());
    EXPECT_THAT(world->Entries("PlaceVideo"), IsEmpty());
    EXPECT_THAT(reporter->reports, IsEmpty());
}

// ---- control, conversions and reports

TEST_F(MoviePlayerTest, WithoutAMovieEveryOperationIsQuietAndEmpty) {
    // With no movie open, nothing reaches the back end (the log stays empty) and nothing is
    // reported. Volume reads 0 and counts as muted, and CheckMovieEnd says the movie has ended.
    player->Play();
    player->Pause();
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetPosition(), 0);
    EXPECT_EQ(player->GetDuration(), 0);
    EXPECT_EQ(player->SetPosition(1000), S_OK);
    player->SetScrubbing(true);
    player->SetScrubbing(false);
    EXPECT_FALSE(player->SetRate(2.0));
    EXPECT_FALSE(player->StepForward());
    EXPECT_FALSE(player->StepBackward());
    EXPECT_EQ(player->GetVolume(), 0);
    EXPECT_TRUE(player->IsMuted());
    EXPECT_EQ(player->Mute(true), S_OK);
    EXPECT_TRUE(player->CheckMovieEnd());
    EXPECT_FALSE(player->EnterFullScreen());
    EXPECT_FALSE(player->IsFullScreen());
    // Starts at 99 so that the check proves the size was set to 0.
    std::int32_t size = 99;
    EXPECT_EQ(player->CaptureFrame(&size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(player->CloseMovie(), S_OK);
    EXPECT_THAT(world->log, IsEmpty());
    EXPECT_THAT(reporter->reports, IsEmpty());
}

TEST_F(MoviePlayerTest, PlayPauseStopAndTheRunningState) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // The state is read with an argument of 0; the message gives the reason.
    EXPECT_EQ(world->Entries("GetState").back(), "GetState 0") << "the window's thread never waits";
    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    // A failed state query reads as not playing, even right after Play.
    world->Script("GetState", {MediaError::Refused});
    EXPECT_FALSE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    // Stop leaves the session open, unlike CloseMovie.
    EXPECT_TRUE(player->IsOpen());
}

TEST_F(MoviePlayerTest, PositionsDurationsSeeksAndRate) {
    ASSERT_TRUE(Open());
    world->position = 1234;
    world->duration = 90000;
    EXPECT_EQ(player->GetPosition(), 1234);
    EXPECT_EQ(player->GetDuration(), 90000);
    // The position is passed on unchanged even though it lies past the duration of 90000, and
    // outside a drag the seek is accurate.
    EXPECT_EQ(player->SetPosition(600000), S_OK);
    EXPECT_EQ(world->Entries("Seek").back(), "Seek 600000 accurate");
    world->Script("Seek", {MediaError::InvalidArgument});
    // The back end's InvalidArgument comes back as E_INVALIDARG.
    EXPECT_EQ(player->SetPosition(-5), E_INVALIDARG);
    EXPECT_TRUE(player->SetRate(2.0));
    EXPECT_EQ(world->rate, 2.0);
    world->Script("SetRate", {MediaError::Refused});
    EXPECT_FALSE(player->SetRate(1.0));
    // None of these failed seeks or rate changes is reported.
    EXPECT_THAT(reporter->reports, IsEmpty());
}

// ---- scrubbing and stepping

TEST_F(MoviePlayerTest, ADragSeeksToKeyFramesAndItsEndSeeksExactly) {
    ASSERT_TRUE(Open());
    player->SetScrubbing(true);
    EXPECT_TRUE(player->IsScrubbing());
    // While scrubbing, each SetPosition seeks only to a key frame. Ending the drag seeks once
    // more, exactly, to the last position (9000).
    for (std::int32_t at : {1000, 5000, 9000})
        player->SetPosition(at);
    player->SetScrubbing(false);
    EXPECT_FALSE(player->IsScrubbing());
    EXPECT_THAT(world->Entries("Seek"),
                ElementsAre("Seek 1000 key", "Seek 5000 key", "Seek 9000 key", "Seek 9000 accurate"));
    // A press and release that moved nothing seeks nowhere; the next drag starts afresh.
    player->SetScrubbing(true);
    // A drag with no positions leaves nothing to repeat, so ending it makes no seek.
    player->SetScrubbing(false);
    EXPECT_EQ(world->Entries("Seek").size(), 4u);
    // A drag cut off by closing the movie leaves nothing behind for the next one.
    player->SetScrubbing(true);
    player->SetPosition(3000);
    // Closing during a drag must clear the scrubbing flag and the saved position, so the first
    // seek in the next movie is accurate.
    player->CloseMovie();
    ASSERT_TRUE(Open());
    player->SetPosition(4000);
    EXPECT_EQ(world->Entries("Seek").back(), "Seek 4000 accurate");
}

TEST_F(MoviePlayerTest, StepsPauseFirstAndGoBackToTheMiddleOfTheEarlierFrame) {
    ASSERT_TRUE(Open()); // 30 frames a second
    player->Play();
    // A step while playing pauses first, and the step count goes to the back end.
    ASSERT_TRUE(player->StepForward());
    EXPECT_EQ(world->state, PlayState::Paused);
    EXPECT_THAT(world->Entries("StepForward"), ElementsAre("StepForward 1"));
    EXPECT_TRUE(player->StepForward(10));
    EXPECT_EQ(world->Entries("StepForward").back(), "StepForward 10");
    // A single Pause means that a step on an already paused movie does not pause it again.
    EXPECT_THAT(world->Entries("Pause"), ElementsAre("Pause")) << "paused once, not again";

    struct Row {
        std::int64_t position; // as the back end reads it, truncated to the millisecond
        std::int32_t frames;
        std::string seek;
    } rows[] = {
        {1000, 1, "Seek 983 accurate"},  // frame 30 back to 29, whose middle is at 983.3 ms
        {999, 1, "Seek 983 accurate"},   // frame 30 starts at 1000 ms but may read 999
        {1016, 10, "Seek 683 accurate"}, // still frame 30, 10 back is frame 20
        {100, 10, "Seek 16 accurate"},   // frame 3: no further back than the first frame
    };
    // At 30 frames a second, frame k starts at k × 1000 / 30 ms and its middle is (k + 0.5) × 1000
    // / 30. For 1016 ms back 10 frames: frame 30 goes to frame 20, whose middle is 20.5 × 33.33 =
    // 683.3, written as 683.
    for (const Row& row : rows) {
        world->position = row.position;
        EXPECT_TRUE(player->StepBackward(row.frames)) << row.position;
        EXPECT_EQ(world->Entries("Seek").back(), row.seek) << row.position;
        // The seek is the last call logged, so no state query follows to wait for the new frame.
        EXPECT_EQ(world->log.back(), row.seek) << "returns without waiting for the frame";
    }
    // A count of zero or below is refused.
    EXPECT_FALSE(player->StepForward(0));
    EXPECT_FALSE(player->StepBackward(-1));
}

TEST_F(MoviePlayerTest, StepsBackNeedAFrameRate) {
    // The sixth field is the frame rate, here 0. Stepping forward still works through the back
    // end, but stepping back has no frame length to compute a seek from and returns false.
    world->streams = {{StreamKind::Video, true, "video/x-h264", 640, 480, 0, 1}};
    ASSERT_TRUE(Open());
    EXPECT_TRUE(player->StepForward());
    EXPECT_FALSE(player->StepBackward());
    world->Script("StepForward", {MediaError::Refused});
    // A refused forward step returns false.
    EXPECT_FALSE(player->StepForward());
}

// A change of state that never came about is said once, never read as playing, and ends
// the movie.
TEST_F(MoviePlayerTest, AStuckChangeOfStateIsSaidOnceAndEndsTheMovie) {
    ASSERT_TRUE(Open());
    player->Play();
    // The state query fails with Play while an Error event waits; together they stand for a state
    // change that never completed.
    world->Script("GetState", {MediaError::Play});
    world->events.push_back(MediaEvent::Error);
    EXPECT_FALSE(player->IsPlaying());
    // Only one report, even though both the query and the event point to the same failure.
    EXPECT_THAT(Texts(), ElementsAre("Failed to play"));
    EXPECT_TRUE(player->CheckMovieEnd());
}

// Why a movie did not open, with its name, in the user's language.
TEST_F(MoviePlayerTest, AFailedOpenSaysWhichFileAndWhy) {
    // Each error has its own reason after the quoted path, in both languages.
    const struct {
        MediaError error;
        const char* english;
        const char* chinese;
    } rows[] = {
        {MediaError::NotAMovie, "Cannot open \"/v/x.MOV\": it is not a movie.",
         "无法打开“/v/x.MOV”：这不是影片文件。"},
        {MediaError::EmptyFile, "Cannot open \"/v/x.MOV\": the file is empty.",
         "无法打开“/v/x.MOV”：文件是空的。"},
        {MediaError::NoPermission, "Cannot open \"/v/x.MOV\": you have no permission to read it.",
         "无法打开“/v/x.MOV”：没有读取权限。"},
        {MediaError::FileNotFound, "Cannot open \"/v/x.MOV\": there is no such file.",
         "无法打开“/v/x.MOV”：文件不存在。"},
    };
    for (const auto& row : rows) {
        for (const bool chinese : {false, true}) {
            reporter->reports.clear();
            reporter->chinese = chinese;
            // Queues one failed Open; each pass opens anew, with the language set by the
            // reporter's chinese flag.
            world->Script("Open", {row.error});
            EXPECT_FALSE(Open("/v/x.MOV"));
            EXPECT_THAT(Texts(), ElementsAre(chinese ? row.chinese : row.english));
        }
    }
}

// ---- volume and full screen

TEST_F(MoviePlayerTest, MuteSavesTheLevelAndUnmuteRestoresIt) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(player->SetVolume(80), S_OK);
    // Muting saves the level of 80 and then silences the movie.
    EXPECT_EQ(player->Mute(true), S_OK);
    EXPECT_TRUE(player->IsMuted());
    // Muting again changes nothing and returns 1 rather than S_OK.
    EXPECT_EQ(player->Mute(true), 1); // already muted: nothing changes
    EXPECT_EQ(player->Mute(false), S_OK);
    EXPECT_EQ(player->GetVolume(), 80);
    // Unmuting when not muted also changes nothing, but it returns S_OK.
    EXPECT_EQ(player->Mute(false), S_OK); // not muted: nothing changes
    EXPECT_EQ(player->GetVolume(), 80);
    // The saved level is what the next movie starts with.
    player->Mute(true);
    // The player is still muted here, yet the next open sets the saved level of 80 rather than
    // silence.
    ASSERT_TRUE(Open("/v/b.mp4"));
    EXPECT_EQ(world->volume, 80);
    world->Script("SetVolume", {MediaError::InvalidArgument});
    // A volume the back end rejects comes back as E_INVALIDARG.
    EXPECT_EQ(player->SetVolume(150), E_INVALIDARG);
}

TEST_F(MoviePlayerTest, UserLevelZeroCountsAsMuted) {
    ASSERT_TRUE(Open());
    // Setting a level of 0 counts as muted, so a later Mute(true) changes nothing and returns 1.
    player->SetVolume(0);
    EXPECT_TRUE(player->IsMuted());
    EXPECT_EQ(player->Mute(true), 1);
}

TEST_F(MoviePlayerTest, FullScreenFlagSticksAcrossMovies) {
    ASSERT_TRUE(Open());
    world->Script("SetFullScreen", {MediaError::Refused});
    // The flag records the request even though the back end refused it.
    EXPECT_FALSE(player->EnterFullScreen()); // refused, yet the flag is set
    EXPECT_TRUE(player->IsFullScreen());
    player->CloseMovie();
    // The flag outlives the close and is applied again as the last step of the next open.
    EXPECT_TRUE(player->IsFullScreen());
    ASSERT_TRUE(Open("/v/b.mov"));
    EXPECT_TRUE(player->IsFullScreen());
    EXPECT_EQ(world->log.back(), "SetFullScreen on"); // the last step of opening
    // Leaving full screen clears the flag and logs "SetFullScreen off".
    EXPECT_TRUE(player->LeaveFullScreen());
    EXPECT_FALSE(player->IsFullScreen());
    EXPECT_EQ(world->log.back(), "SetFullScreen off");
}

// ---- events, frames and reports

TEST_F(MoviePlayerTest, CheckMovieEndTakesEveryEventAndReportsTheEndOnce) {
    ASSERT_TRUE(Open());
    // With no events queued, the movie has not ended.
    EXPECT_FALSE(player->CheckMovieEnd());
    world->events = {MediaEvent::EndOfStream};
    EXPECT_TRUE(player->CheckMovieEnd());
    // The end is reported once: the event is used up, so the next check returns false.
    EXPECT_FALSE(player->CheckMovieEnd());
    // A movie that failed on a broken stream ends as well.
    world->events = {MediaEvent::Error, MediaEvent::EndOfStream};
    // An Error event ends the movie too. Every queued event is taken in one call, so the queue is
    // left empty.
    EXPECT_TRUE(player->CheckMovieEnd());
    EXPECT_TRUE(world->events.empty());
}

TEST_F(MoviePlayerTest, CaptureFrameCopiesTheImage) {
    ASSERT_TRUE(Open());
    // The frame is copied from the back end's image. The size is optional, and an empty image
    // gives null with a size of 0.
    world->image = {1, 2, 3, 4, 5};
    std::int32_t size = 0;
    auto frame = player->CaptureFrame(&size);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.get(), frame.get() + 5), world->image);
    EXPECT_NE(player->CaptureFrame(), nullptr); // the size is optional
    world->image.clear();
    EXPECT_EQ(player->CaptureFrame(&size), nullptr);
    EXPECT_EQ(size, 0);
}

struct ReportCase {
    const char* name;
    // Names the back-end call that is scripted to fail, which can differ from the operation:
    // CloseMovie fails through Stop.
    std::string failingCall;
    // A plain function pointer; the capture-less lambdas in the cases convert to it.
    void (*operation)(CMoviePlayer&);
    std::string english;
    std::string chinese;
};

class ReportTest : public MoviePlayerTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, FailuresAreReportedInTheUsersLanguage) {
    const ReportCase& c = GetParam();
    for (bool chinese : {false, true}) {
        // Each language pass opens a fresh movie and clears earlier reports, so exactly one report
        // comes from the scripted failure.
        ASSERT_TRUE(Open());
        reporter->reports.clear();
        reporter->chinese = chinese;
        world->Script(c.failingCall, {MediaError::Refused});
        c.operation(*player);
        ASSERT_EQ(reporter->reports.size(), 1u);
        EXPECT_EQ(reporter->reports[0].caption, "Derizad Ezodud");
        EXPECT_EQ(reporter->reports[0].text, chinese ? c.chinese : c.english);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ReportTest,
    ::testing::Values(
        ReportCase{"Pause", "Pause", [](CMoviePlayer& p) { p.Pause(); }, "Failed to pause", "无法暂停！"},
        ReportCase{"Play", "Play", [](CMoviePlayer& p) { p.Play(); }, "Failed to play", "无法播放！"},
        ReportCase{"Stop", "Stop", [](CMoviePlayer& p) { p.Stop(); }, "Failed to stop", "无法停止！"},
        ReportCase{"Close", "Stop", [](CMoviePlayer& p) { p.CloseMovie(); }, "Failed to stop", "无法停止！"},
        ReportCase{"Position", "GetPosition", [](CMoviePlayer& p) { EXPECT_EQ(p.GetPosition(), 0); },
                   "Failed to get play position", "无法获取播放位置！"},
        ReportCase{"Duration", "GetDuration", [](CMoviePlayer& p) { EXPECT_EQ(p.GetDuration(), 0); },
                   "Failed to get movie duration", "无法获取影片长度！"},
        ReportCase{"WindowPosition", "PlaceVideo",
                   [](CMoviePlayer& p) {
                       // A refused placement makes SetVideoRect return 1.
                       EXPECT_EQ(p.SetVideoRect({0, 0, 320, 240}), 1);
                   },
                   "Failed to set play position", "无法设置播放创位置！"},
        ReportCase{"ShowWindow", "ShowVideo", [](CMoviePlayer& p) { p.ShowVideoWindow(false); },
                   "Failed to show or hide video window", "无法显示或隐藏播放窗！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoviePlayerTest, WindowFailuresWhileOpeningAreReportedButTheMovieOpens) {
    // Both window calls fail during the open, but the open succeeds. Only the placement failure is
    // reported; the failed attach is not.
    world->Script("SetVideoOwner", {MediaError::Refused});
    world->Script("PlaceVideo", {MediaError::Refused});
    ASSERT_TRUE(Open());
    EXPECT_TRUE(player->IsOpen());
    EXPECT_THAT(Texts(), ElementsAre("Failed to set play position"));
}

} // namespace
