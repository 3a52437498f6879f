// The engine's logic against a hand-written platform: the order of the graph-building
// strategies, the references it holds and drops, the unit conversions, the sticky
// full-screen flag, the event queue and the reports.
#include "base/ProgramFolder.h"
#include "media/MoviePlayer.h"
#include "tests/media/FakeMediaPlatform.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// These are the eight references in the order CloseMovie drops them, graph first. Both the close
// test and the replacement test expect this order, while the destructor uses a different one.
const std::vector<std::string> kReleaseOrder = {
    "release GraphBuilder",  "release MediaControl", "release MediaEvent", "release MediaSeeking",
    "release MediaPosition", "release VideoWindow",  "release BasicVideo", "release BasicAudio"};

// Each test gets a fresh world, reporter and player. The player's platform wraps the same world,
// so a test can script platform results through world and then read every call the engine made
// from world->log.
class MoviePlayerTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeWorld> world = std::make_shared<FakeWorld>();
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    std::unique_ptr<CMoviePlayer> player =
        std::make_unique<CMoviePlayer>(std::make_shared<FakeMediaPlatform>(world), reporter);
    int ownerWindow = 0;
    // The address of a local int serves as a distinct, non-null owner handle.
    WindowHandle owner = &ownerWindow;
    // Every Open passes this rect as the video area. The opening test expects SetWindowPosition to
    // be logged as 10,20 with a size of 640x480.
    VideoRect rect{10, 20, 650, 500};

    // Opens with the fixture's owner and rect, or with a null owner when withOwner is false. The
    // default path has the mp4 extension, so the strategy cases show it being built by RenderFile
    // alone.
    bool Open(const std::string& path = "/clips/a.mp4", bool withOwner = true) {
        return player->OpenMovie(path, withOwner ? owner : nullptr, rect);
    }
    // The calls that built the graph: everything after the graph was made and before the
    // first interface query.
    std::vector<std::string> BuildCalls() const {
        std::vector<std::string> out;
        bool inside = false;
        // Entries before the first CreateFilterGraph are skipped, and collecting stops at the
        // first query, so only the first open's build calls come back. An open that never reaches
        // a query would collect to the end of the log.
        for (const auto& entry : world->log) {
            if (entry == "CreateFilterGraph") {
                inside = true;
                continue;
            }
            // An rfind from position 0 is a starts-with test.
            if (entry.rfind("Query ", 0) == 0)
                break;
            if (inside)
                out.push_back(entry);
        }
        return out;
    }
    // mark must not exceed the log's size. Tests take it from world->log.size() just before the
    // step they inspect.
    std::vector<std::string> LogAfter(std::size_t mark) const {
        return {world->log.begin() + static_cast<std::ptrdiff_t>(mark), world->log.end()};
    }
    // Keeps only the texts of the reports and drops their captions, for comparing with the
    // expected messages.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& r : reporter->reports)
            out.push_back(r.text);
        return out;
    }
};

// ---- the order of the graph-building strategies

struct StrategyCase {
    const char* name;
    std::string path;
    // Maps a call name to the results returned in call order. The query cases show that unscripted
    // calls, and calls past the end of a list, succeed.
    std::vector<std::pair<std::string, std::vector<HRESULT>>> script;
    // Sets how many output pins each filter enumerates. Zero leaves the reader with nothing to
    // render.
    int pinsPerFilter;
    bool opens;
    // The build calls expected between CreateFilterGraph and the first interface query.
    std::vector<std::string> calls;
};

class StrategyTest : public MoviePlayerTest, public ::testing::WithParamInterface<StrategyCase> {};

TEST_P(StrategyTest, TriesStrategiesInOrderUntilOneSucceeds) {
    const StrategyCase& c = GetParam();
    world->pinsPerFilter = c.pinsPerFilter;
    // Each call name's list is copied into world->results before opening, so the player meets
    // these results while it builds.
    for (const auto& [call, results] : c.script)
        world->results[call].assign(results.begin(), results.end());
    EXPECT_EQ(Open(c.path), c.opens);
    EXPECT_EQ(player->IsOpen(), c.opens);
    EXPECT_THAT(BuildCalls(), ElementsAreArray(c.calls));
}

// The first strategy for a wmv path, up to rendering the reader's pin: add and load an async
// reader, add the WMV parser, then render the reader's first pin. The failing cases append
// whatever comes after.
const std::vector<std::string> kWmvUpToRender = {"CreateFilter AsyncReader",    "AddFilter /v/a.wmv",
                                                 "QueryFileSource AsyncReader", "Load /v/a.wmv",
                                                 "CreateFilter WmvParser",      "AddFilter WMV Parser",
                                                 "EnumPins AsyncReader",        "Render AsyncReader.pin0"};

// a is taken by value, so the joined vector is built in that copy and returned.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The cases trace the strategy order for each extension. Wmv and wma, in any letter case, go
// through reader plus parser, then RenderFile, then the reader alone, then RenderFile again. Avi
// starts with RenderFile, then renders every pin of the AVI source, where one pin returning
// exactly S_OK is enough, then tries the reader. Mov goes RenderFile, reader, RenderFile. A failed
// Load, or a reader with no pins, ends only its own strategy.
INSTANTIATE_TEST_SUITE_P(
    Paths, StrategyTest,
    ::testing::Values(
        StrategyCase{"Mp4IsRenderedByRenderFile", "/v/a.mp4", {}, 1, true, {"RenderFile /v/a.mp4"}},
        StrategyCase{"NoExtensionGoesToRenderFile", "/v/movie", {}, 1, true, {"RenderFile /v/movie"}},
        StrategyCase{"DotInFolderIsNotAnExtensionMatch",
                     "/v/day.wmv/movie",
                     {},
                     1,
                     true,
                     {"RenderFile /v/day.wmv/movie"}},
        StrategyCase{"UpperCaseWmvGoesThroughReaderAndParser",
                     "/v/A.WMV",
                     {},
                     1,
                     true,
                     {"CreateFilter AsyncReader", "AddFilter /v/A.WMV", "QueryFileSource AsyncReader",
                      "Load /v/A.WMV", "CreateFilter WmvParser", "AddFilter WMV Parser",
                      "EnumPins AsyncReader", "Render AsyncReader.pin0"}},
        StrategyCase{"MissingWmvParserStillRendersTheReader",
                     "/v/a.wma",
                     {{"CreateFilter", {S_OK, E_CLASS_NOT_REGISTERED}}},
                     1,
                     true,
                     {"CreateFilter AsyncReader", "AddFilter /v/a.wma", "QueryFileSource AsyncReader",
                      "Load /v/a.wma", "CreateFilter WmvParser", "EnumPins AsyncReader",
                      "Render AsyncReader.pin0"}},
        StrategyCase{"FailedWmvFallsToRenderFile",
                     "/v/a.wmv",
                     {{"Render", {E_FAIL}}},
                     1,
                     true,
                     Concat(kWmvUpToRender, {"RenderFile /v/a.wmv"})},
        StrategyCase{"AviRendersEveryPinAndOneIsEnough",
                     "/v/a.avi",
                     {{"RenderFile", {E_FAIL}}, {"Render", {E_FAIL, S_OK}}},
                     2,
                     true,
                     {"RenderFile /v/a.avi", "CreateFilter AviSource", "AddFilter /v/a.avi",
                      "QueryFileSource AviSource", "Load /v/a.avi", "EnumPins AviSource",
                      "Render AviSource.pin0", "Render AviSource.pin1"}},
        StrategyCase{"AviPinCountsOnlyOnExactSuccessThenReaderTakesOver",
                     "/v/a.avi",
                     {{"RenderFile", {E_FAIL}}, {"Render", {S_FALSE, S_OK}}},
                     1,
                     true,
                     {"RenderFile /v/a.avi", "CreateFilter AviSource", "AddFilter /v/a.avi",
                      "QueryFileSource AviSource", "Load /v/a.avi", "EnumPins AviSource",
                      "Render AviSource.pin0", "CreateFilter AsyncReader", "AddFilter /v/a.avi",
                      "QueryFileSource AsyncReader", "Load /v/a.avi", "EnumPins AsyncReader",
                      "Render AsyncReader.pin0"}},
        StrategyCase{
            "AllFiveFail",
            "/v/a.wmv",
            {{"Render", {E_FAIL, E_FAIL}}, {"RenderFile", {E_FAIL, E_FAIL}}},
            1,
            false,
            Concat(kWmvUpToRender, {"RenderFile /v/a.wmv", "CreateFilter AsyncReader", "AddFilter /v/a.wmv",
                                    "QueryFileSource AsyncReader", "Load /v/a.wmv", "EnumPins AsyncReader",
                                    "Render AsyncReader.pin0", "RenderFile /v/a.wmv"})},
        StrategyCase{"LoadFailureEndsThatStrategyOnly",
                     "/v/a.wmv",
                     {{"Load", {E_FILE_NOT_FOUND, E_FILE_NOT_FOUND}}, {"RenderFile", {E_FAIL, E_FAIL}}},
                     1,
                     false,
                     {"CreateFilter AsyncReader", "AddFilter /v/a.wmv", "QueryFileSource AsyncReader",
                      "Load /v/a.wmv", "RenderFile /v/a.wmv", "CreateFilter AsyncReader",
                      "AddFilter /v/a.wmv", "QueryFileSource AsyncReader", "Load /v/a.wmv",
                      "RenderFile /v/a.wmv"}},
        StrategyCase{"ReaderWithoutPinsFails",
                     "/v/a.mov",
                     {{"RenderFile", {E_FAIL, S_OK}}},
                     0,
                     true,
                     {"RenderFile /v/a.mov", "CreateFilter AsyncReader", "AddFilter /v/a.mov",
                      "QueryFileSource AsyncReader", "Load /v/a.mov", "EnumPins AsyncReader",
                      "RenderFile /v/a.mov"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The extension is everything after the last dot anywhere in the path, folders included, so
// /v/day.1/movie yields 1/movie. For the same reason /v/day.wmv/movie yields wmv/movie, which does
// not match wmv and goes to RenderFile. A trailing dot counts as found, with empty text.
TEST(PathExtensionTest, TakesTheTextAfterTheLastDotAnywhere) {
    struct Row {
        std::string path;
        bool found;
        std::string text;
    } rows[] = {{"/v/a.MOV", true, "MOV"},
                {"/v/movie", false, ""},
                {"/v/day.1/movie", true, "1/movie"},
                {"/v/a.tar.wmv", true, "wmv"},
                {"/v/a.", true, ""}};
    for (const Row& row : rows) {
        const PathExtension ext = GetPathExtension(row.path);
        EXPECT_EQ(ext.found, row.found) << row.path;
        EXPECT_EQ(ext.text, row.text) << row.path;
    }
}

TEST_F(MoviePlayerTest, OpeningAttachesSizesAndShowsTheVideoWindow) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(player->GetVideoWidth(), 640);
    EXPECT_EQ(player->GetVideoHeight(), 480);
    EXPECT_FALSE(player->IsAudioOnly());
    // The style is compared as the decimal text of the three flags or-ed together, which is how
    // the log records it.
    const std::string style = std::to_string(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    const auto queries = world->Entries("Query ");
    EXPECT_THAT(queries, ElementsAre("Query MediaControl", "Query MediaEvent", "Query MediaSeeking",
                                     "Query MediaPosition", "Query VideoWindow", "Query BasicVideo",
                                     "Query BasicAudio"));
    // The index one past the last interface query; everything logged from there on is the work
    // done after querying.
    const auto firstAfterQueries =
        std::find(world->log.begin(), world->log.end(), "Query BasicAudio") - world->log.begin() + 1;
    // Opening first sets the raw volume to 0, which is the level-100 value in the volume table
    // below. It then reads the video size and only after that attaches the window: owner, style,
    // message drain, notification target, position and finally visibility.
    EXPECT_THAT(LogAfter(static_cast<std::size_t>(firstAfterQueries)),
                ElementsAre("put_Volume 0", "GetVideoSize", "put_Owner owner", "put_WindowStyle " + style,
                            "put_MessageDrain owner", "SetNotifyWindow owner 3027 0",
                            "SetWindowPosition 10,20,640x480", "put_Visible -1"));
}

// A null owner skips attaching altogether. The volume is still set, and the movie still counts as
// open.
TEST_F(MoviePlayerTest, WithoutOwnerTheWindowIsLeftAlone) {
    ASSERT_TRUE(Open("/v/a.mp4", false));
    EXPECT_TRUE(player->IsOpen());
    EXPECT_THAT(world->Entries("put_"), ElementsAre("put_Volume 0"));
}

// When the graph cannot be created, nothing else is attempted, so the log holds that single call.
TEST_F(MoviePlayerTest, FailedGraphCreationFailsTheOpen) {
    world->Script("CreateFilterGraph", {E_OUTOFMEMORY});
    EXPECT_FALSE(Open());
    EXPECT_FALSE(player->IsOpen());
    EXPECT_THAT(world->log, ElementsAre("CreateFilterGraph"));
}

// An empty path returns true but closes the current movie, beginning with Stop, and creates no
// second graph.
TEST_F(MoviePlayerTest, EmptyPathClosesTheMovie) {
    ASSERT_TRUE(Open());
    const std::size_t mark = world->log.size();
    EXPECT_TRUE(player->OpenMovie("", owner, rect));
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(LogAfter(mark).front(), "Stop");
    EXPECT_EQ(world->Entries("CreateFilterGraph").size(), 1u);
}

TEST_F(MoviePlayerTest, OpeningMakesTheProgramFolderCurrent) {
    // The current folder is moved elsewhere first, so the check below passes only if opening
    // changes it to the program folder.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    ASSERT_TRUE(Open());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(GetProgramFolder()));
}

// ---- references

TEST_F(MoviePlayerTest, CloseStopsDetachesAndDropsTheEightReferencesInOrder) {
    ASSERT_TRUE(Open());
    const std::size_t mark = world->log.size();
    // An explicit close stops the graph, detaches the video window from its owner and then
    // releases in kReleaseOrder. Afterwards the width reads as zero.
    EXPECT_EQ(player->CloseMovie(), S_OK);
    EXPECT_THAT(LogAfter(mark), ElementsAreArray(Concat({"Stop", "put_Owner null"}, kReleaseOrder)));
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(player->GetVideoWidth(), 0);
}

TEST_F(MoviePlayerTest, OpeningAnotherMovieDropsTheOldGraphWithoutStoppingIt) {
    ASSERT_TRUE(Open());
    const std::size_t mark = world->log.size();
    ASSERT_TRUE(Open("/v/b.mov"));
    auto after = LogAfter(mark);
    // Only the first eight entries are kept. The old references are released in close order with
    // no Stop in front of them, and the new movie's calls follow.
    after.resize(kReleaseOrder.size());
    EXPECT_THAT(after, ElementsAreArray(kReleaseOrder));
}

// Destroying the player neither stops nor detaches, and it releases in an order unlike
// CloseMovie's: the video window and the basic audio and video interfaces come after the graph
// group.
TEST_F(MoviePlayerTest, DestructorReleasesInReverseDeclarationOrderWithoutStopping) {
    ASSERT_TRUE(Open());
    const std::size_t mark = world->log.size();
    player.reset();
    EXPECT_THAT(LogAfter(mark),
                ElementsAre("release MediaPosition", "release MediaSeeking", "release MediaEvent",
                            "release MediaControl", "release GraphBuilder", "release VideoWindow",
                            "release BasicAudio", "release BasicVideo"));
}

struct QueryCase {
    const char* name;
    std::string failing;
    HRESULT result;
    bool opens;
    // Lists, in close order, the references the engine still held after the open, whether the open
    // succeeded or failed.
    std::vector<std::string> releasedOnClose; // what the engine still held
};

class QueryTest : public MoviePlayerTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryTest, MissingInterfacesAreEmptyAndFailuresFailTheOpen) {
    const QueryCase& c = GetParam();
    // Only the named query gets the scripted result: the queries before it succeed.
    world->results["Query"].clear();
    const std::vector<std::string> order = {"MediaControl", "MediaEvent", "MediaSeeking", "MediaPosition",
                                            "VideoWindow",  "BasicVideo", "BasicAudio"};
    for (const auto& name : order) {
        world->results["Query"].push_back(name == c.failing ? c.result : S_OK);
        if (name == c.failing)
            break;
    }
    EXPECT_EQ(Open(), c.opens);
    const std::size_t mark = world->log.size();
    player->CloseMovie();
    // Only release entries are compared; Stop and any detaching are ignored.
    std::vector<std::string> released;
    for (const auto& entry : LogAfter(mark))
        if (entry.rfind("release ", 0) == 0)
            released.push_back(entry);
    EXPECT_THAT(released, ElementsAreArray(c.releasedOnClose));
}

// A hard failure of MediaSeeking, MediaPosition or BasicVideo fails the open and keeps only the
// references acquired before it. A missing VideoWindow or BasicAudio lets the movie open and
// simply leaves that interface out.
INSTANTIATE_TEST_SUITE_P(
    Queries, QueryTest,
    ::testing::Values(QueryCase{"SeekingFails",
                                "MediaSeeking",
                                E_FAIL,
                                false,
                                {"release GraphBuilder", "release MediaControl", "release MediaEvent"}},
                      QueryCase{"PositionMissingIsAFailureToo",
                                "MediaPosition",
                                E_NOINTERFACE,
                                false,
                                {"release GraphBuilder", "release MediaControl", "release MediaEvent",
                                 "release MediaSeeking"}},
                      QueryCase{"NoVideoWindow",
                                "VideoWindow",
                                E_NOINTERFACE,
                                true,
                                {"release GraphBuilder", "release MediaControl", "release MediaEvent",
                                 "release MediaSeeking", "release MediaPosition", "release BasicVideo",
                                 "release BasicAudio"}},
                      QueryCase{"BasicVideoFails",
                                "BasicVideo",
                                E_FAIL,
                                false,
                                {"release GraphBuilder", "release MediaControl", "release MediaEvent",
                                 "release MediaSeeking", "release MediaPosition", "release VideoWindow"}},
                      QueryCase{"NoAudio",
                                "BasicAudio",
                                E_NOINTERFACE,
                                true,
                                {"release GraphBuilder", "release MediaControl", "release MediaEvent",
                                 "release MediaSeeking", "release MediaPosition", "release VideoWindow",
                                 "release BasicVideo"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoviePlayerTest, AudioOnlyMovieIsOpenWithoutAnyVideoWindowWork) {
    // The first four queries succeed, VideoWindow and BasicVideo are both missing, and the
    // unscripted BasicAudio query succeeds.
    world->Script("Query", {S_OK, S_OK, S_OK, S_OK, E_NOINTERFACE, E_NOINTERFACE});
    ASSERT_TRUE(Open("/v/song.m4a"));
    EXPECT_TRUE(player->IsOpen());
    EXPECT_TRUE(player->IsAudioOnly());
    // Every window operation must then do nothing and report nothing: no window call beyond the
    // opening volume, no full screen, and a capture that returns null and resets size from 7 to 0.
    player->SetVideoRect(rect);
    player->ShowVideoWindow(false);
    EXPECT_EQ(player->AttachVideoWindow(owner), S_OK);
    EXPECT_FALSE(player->EnterFullScreen());
    EXPECT_FALSE(player->IsFullScreen());
    std::int32_t size = 7;
    EXPECT_EQ(player->CaptureFrame(&size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_THAT(world->Entries("put_"), ElementsAre("put_Volume 0"));
    EXPECT_THAT(world->Entries("SetWindowPosition"), IsEmpty());
    EXPECT_THAT(reporter->reports, IsEmpty());
}

TEST_F(MoviePlayerTest, FailedVideoSizeLeavesTheMovieWithoutVideo) {
    // A failed size read makes the movie audio-only even though both video interfaces exist, so no
    // owner is attached.
    world->Script("GetVideoSize", {E_FAIL});
    ASSERT_TRUE(Open());
    EXPECT_TRUE(player->IsAudioOnly());
    EXPECT_THAT(world->Entries("put_Owner"), IsEmpty());
}

// ---- control, conversions and reports

TEST_F(MoviePlayerTest, WithoutAMovieEveryOperationIsQuietAndEmpty) {
    // With no movie open, every call returns a neutral value without touching the platform: zero
    // times and volume, muted, ended, and S_OK for seeking, muting and closing.
    player->Play();
    player->Pause();
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetPosition(), 0);
    EXPECT_EQ(player->GetDuration(), 0);
    EXPECT_EQ(player->SetPosition(1000), S_OK);
    EXPECT_FALSE(player->SetRate(2.0));
    EXPECT_EQ(player->GetVolume(), 0);
    EXPECT_TRUE(player->IsMuted());
    EXPECT_EQ(player->Mute(true), S_OK);
    EXPECT_TRUE(player->CheckMovieEnd());
    EXPECT_FALSE(player->EnterFullScreen());
    EXPECT_FALSE(player->IsFullScreen());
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
    EXPECT_EQ(world->Entries("GetState").back(), "GetState 500");
    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    // IsPlaying asks the graph for its state, and once that query fails the movie counts as not
    // playing even after Play.
    world->Script("GetState", {E_FAIL});
    EXPECT_FALSE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->IsOpen());
}

TEST_F(MoviePlayerTest, TimesConvertBetweenMillisecondsAnd100ns) {
    ASSERT_TRUE(Open());
    // Times arrive in 100 ns units and leave in milliseconds after dividing by 10000, so 12345678
    // becomes 1234 and 900000000 becomes 90000. The time format is set only once across both
    // reads.
    world->position = 12345678;
    world->duration = 900000000;
    EXPECT_EQ(player->GetPosition(), 1234);
    EXPECT_EQ(player->GetDuration(), 90000);
    EXPECT_EQ(world->Entries("SetTimeFormat").size(), 1u);
    world->position = -19999;
    EXPECT_EQ(player->GetPosition(), -1); // truncates toward zero
    EXPECT_EQ(player->SetPosition(600000), S_OK);
    // Going the other way, 600000 ms times 10000 gives 6000000000 in 100 ns units.
    EXPECT_EQ(world->lastSeek, 6000000000LL);
    EXPECT_EQ(world->Entries("SetPositions").back(), "SetPositions 6000000000 1 nostop 0");
    // A failing seek passes the platform's result through unchanged and, like the refused rate
    // below, raises no report.
    world->Script("SetPositions", {E_INVALIDARG});
    EXPECT_EQ(player->SetPosition(-5), E_INVALIDARG);
    EXPECT_TRUE(player->SetRate(2.0));
    EXPECT_EQ(world->rate, 2.0);
    // SetRate counts only an exact S_OK as success, so S_FALSE makes it return false.
    world->Script("SetRate", {S_FALSE});
    EXPECT_FALSE(player->SetRate(1.0));
    EXPECT_THAT(reporter->reports, IsEmpty());
}

TEST_F(MoviePlayerTest, VolumeLevelsMapOntoHundredthsOfADecibel) {
    ASSERT_TRUE(Open());
    struct Row {
        std::int32_t level;
        std::int32_t raw;
    } sets[] = {{0, -10000}, {37, -6300}, {100, 0}};
    for (const Row& row : sets) {
        player->SetVolume(row.level);
        EXPECT_EQ(world->volume, row.raw) << row.level;
    }
    struct Back {
        std::int32_t raw;
        std::int32_t level;
    } gets[] = {{-10000, 0}, {-50, 99}, {0, 100}, {-9999, 0}, {-6300, 37}};
    for (const Back& row : gets) {
        world->volume = row.raw;
        EXPECT_EQ(player->GetVolume(), row.level) << row.raw;
    }
}

TEST_F(MoviePlayerTest, MuteSavesTheLevelAndUnmuteRestoresIt) {
    ASSERT_TRUE(Open());
    player->SetVolume(80);
    EXPECT_EQ(player->Mute(true), S_OK);
    EXPECT_TRUE(player->IsMuted());
    EXPECT_EQ(player->Mute(true), 1); // already muted: nothing changes
    EXPECT_EQ(player->Mute(false), S_OK);
    EXPECT_EQ(player->GetVolume(), 80);
    EXPECT_EQ(player->Mute(false), S_OK); // not muted: nothing changes
    EXPECT_EQ(player->GetVolume(), 80);
    // The saved level is what the next movie starts with.
    player->Mute(true);
    // The new movie opens at -2000, the raw value for level 80, so it is the saved level that gets
    // applied and not the muted one.
    ASSERT_TRUE(Open("/v/b.mp4"));
    EXPECT_EQ(world->volume, -2000);
}

TEST_F(MoviePlayerTest, UserLevelZeroCountsAsMuted) {
    // A level of zero set through SetVolume already counts as muted, so Mute(true) returns 1, just
    // as it does when muting twice.
    ASSERT_TRUE(Open());
    player->SetVolume(0);
    EXPECT_TRUE(player->IsMuted());
    EXPECT_EQ(player->Mute(true), 1);
}

// The full-screen flag lives in the player rather than in the graph. It survives CloseMovie and is
// applied again, as -1 in the log, as the last step of the next open; leaving full screen logs 0.
TEST_F(MoviePlayerTest, FullScreenFlagSticksAcrossMovies) {
    ASSERT_TRUE(Open());
    world->Script("put_FullScreenMode", {E_FAIL});
    EXPECT_FALSE(player->EnterFullScreen()); // refused, yet the flag is set
    EXPECT_TRUE(player->IsFullScreen());
    player->CloseMovie();
    EXPECT_TRUE(player->IsFullScreen());
    ASSERT_TRUE(Open("/v/b.mov"));
    EXPECT_TRUE(player->IsFullScreen());
    EXPECT_EQ(world->Entries("put_FullScreenMode").back(), "put_FullScreenMode -1");
    EXPECT_EQ(world->log.back(), "put_FullScreenMode -1"); // the last step of opening
    EXPECT_TRUE(player->LeaveFullScreen());
    EXPECT_FALSE(player->IsFullScreen());
    EXPECT_EQ(world->log.back(), "put_FullScreenMode 0");
}

TEST_F(MoviePlayerTest, CheckMovieEndDrainsTheQueueAndReportsTheEndOnce) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(player->CheckMovieEnd());
    // The log shows these three codes as 50, 1 and 14. Every event is read with a zero wait and
    // freed, including the one after EC_COMPLETE, and the end is reported only once.
    world->events = {EC_STATE_CHANGE, EC_COMPLETE, 0x0E};
    EXPECT_TRUE(player->CheckMovieEnd());
    EXPECT_TRUE(world->events.empty());
    EXPECT_THAT(world->Entries("GetEvent"),
                ElementsAre("GetEvent 50 wait 0", "GetEvent 1 wait 0", "GetEvent 14 wait 0"));
    EXPECT_THAT(world->Entries("FreeEventParams"),
                ElementsAre("FreeEventParams 50", "FreeEventParams 1", "FreeEventParams 14"));
    // With the queue drained, the next check finds no end.
    EXPECT_FALSE(player->CheckMovieEnd());
    // A graph that gave up on a broken stream ends the movie as well.
    world->events = {EC_ERRORABORT};
    EXPECT_TRUE(player->CheckMovieEnd());
}

TEST_F(MoviePlayerTest, CaptureFrameCopiesTheImage) {
    ASSERT_TRUE(Open());
    // The capture copies exactly the image's bytes and reports how many there are; an empty image
    // gives null and a size of 0.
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

    // The frame grew between the size query and the copy: no half-filled buffer comes out.
    world->image = {1, 2, 3};
    // The first GetCurrentImage call, which asks for the size, succeeds, and the second, which
    // copies, fails.
    world->Script("GetCurrentImage", {S_OK, E_OUTOFMEMORY});
    EXPECT_EQ(player->CaptureFrame(&size), nullptr);
    EXPECT_EQ(size, 0);
}

struct ReportCase {
    const char* name;
    std::string failingCall;
    void (*operation)(CMoviePlayer&);
    std::string english;
    std::string chinese;
};

class ReportTest : public MoviePlayerTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, FailuresAreReportedInTheUsersLanguage) {
    const ReportCase& c = GetParam();
    // Each language runs on a freshly opened movie that replaces the one from the previous round,
    // with earlier reports cleared and the failing call scripted again.
    for (bool chinese : {false, true}) {
        ASSERT_TRUE(Open());
        reporter->reports.clear();
        reporter->chinese = chinese;
        world->Script(c.failingCall, {E_FAIL});
        c.operation(*player);
        // Each failure gives exactly one report, under the same caption in both languages.
        ASSERT_EQ(reporter->reports.size(), 1u);
        EXPECT_EQ(reporter->reports[0].caption, "Derizad Ezodud");
        EXPECT_EQ(reporter->reports[0].text, chinese ? c.chinese : c.english);
    }
}

// Close fails through Stop and gives the same text as Stop. The position and duration reads return
// 0 when they fail, and SetVideoRect still returns IDOK when positioning fails.
INSTANTIATE_TEST_SUITE_P(
    Failures, ReportTest,
    ::testing::Values(
        ReportCase{"Pause", "Pause", [](CMoviePlayer& p) { p.Pause(); }, "Failed to pause", "无法暂停！"},
        ReportCase{"Play", "Run", [](CMoviePlayer& p) { p.Play(); }, "Failed to play", "无法播放！"},
        ReportCase{"Stop", "Stop", [](CMoviePlayer& p) { p.Stop(); }, "Failed to stop", "无法停止！"},
        ReportCase{"Close", "Stop", [](CMoviePlayer& p) { p.CloseMovie(); }, "Failed to stop", "无法停止！"},
        ReportCase{"Position", "GetCurrentPosition", [](CMoviePlayer& p) { EXPECT_EQ(p.GetPosition(), 0); },
                   "Failed to get play position", "无法获取播放位置！"},
        ReportCase{"Duration", "GetDuration", [](CMoviePlayer& p) { EXPECT_EQ(p.GetDuration(), 0); },
                   "Failed to get movie duration", "无法获取影片长度！"},
        ReportCase{"WindowPosition", "SetWindowPosition",
                   [](CMoviePlayer& p) {
                       EXPECT_EQ(p.SetVideoRect({0, 0, 320, 240}), IDOK);
                   },
                   "Failed to set play position", "无法设置播放创位置！"},
        ReportCase{"ShowWindow", "put_Visible", [](CMoviePlayer& p) { p.ShowVideoWindow(false); },
                   "Failed to show or hide video window", "无法显示或隐藏播放窗！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoviePlayerTest, WindowFailuresWhileOpeningAreReportedButTheMovieOpens) {
    // The owner failure ends attaching before the style is set and goes unreported. The window is
    // still positioned, that failure is the only report, and the movie opens regardless.
    world->Script("put_Owner", {E_FAIL});
    world->Script("SetWindowPosition", {E_FAIL});
    ASSERT_TRUE(Open());
    EXPECT_TRUE(player->IsOpen());
    EXPECT_THAT(Texts(), ElementsAre("Failed to set play position"));
    EXPECT_THAT(world->Entries("put_WindowStyle"), IsEmpty()); // attaching stopped at the first failure
}

} // namespace
