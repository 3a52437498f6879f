// The adapter's graph through the port itself, for the ways of building that ordinary files
// seldom take inside the engine (decodebin usually renders an AVI on its own).
#include "media/gst/GstMediaPlatform.h"
#include "tests/media/gst/GstTestSupport.h"
#include "tests/support/TestClips.h"

#include <gtest/gtest.h>

namespace {

// The options describe a two-second clip with a 160x120 MJPEG video stream at 15 frames a second
// and a 440 Hz, 16-bit PCM audio stream at 22050 samples a second. The trailing 160 and 120 repeat
// the frame size that GetVideoSize is checked against below.
const TestClip kAvi{"port_mjpeg_pcm.avi",
                    "-f lavfi -i testsrc=size=160x120:rate=15:duration=2 "
                    "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=2 "
                    "-c:v mjpeg -pix_fmt yuvj420p -c:a pcm_s16le -shortest",
                    160, 120};

TEST(GstGraphTest, AviSourceOffersOnePinPerStreamAndEachRenders) {
    const std::string path = TestClips::Path(kAvi);
    ASSERT_FALSE(path.empty());
    auto platform = CreateGstMediaPlatform();
    std::shared_ptr<IGraphBuilder> graph;
    ASSERT_EQ(platform->CreateFilterGraph(&graph), S_OK);
    std::shared_ptr<IBaseFilter> source;
    ASSERT_EQ(platform->CreateFilter(FilterKind::AviSource, &source), S_OK);
    // The source joins the graph under the file's path as its name, and QueryFilterInfo hands that
    // name back. The file is loaded only after joining, since the misuse test shows Load failing
    // on a filter that is not yet in a graph.
    ASSERT_EQ(graph->AddFilter(source, path), S_OK);
    std::string name;
    ASSERT_EQ(source->QueryFilterInfo(&name), S_OK);
    EXPECT_EQ(name, path);
    std::shared_ptr<IFileSourceFilter> file;
    ASSERT_EQ(source->QueryFileSource(&file), S_OK);
    ASSERT_EQ(file->Load(path), S_OK);

    std::shared_ptr<IEnumPins> pins;
    ASSERT_EQ(source->EnumPins(&pins), S_OK);
    std::shared_ptr<IPin> pin;
    int count = 0;
    // Each pin is rendered as soon as it is enumerated, and a second Render on the same pin must
    // fail. The count of two matches the clip's one video and one audio stream.
    while (pins->Next(&pin) == S_OK) {
        EXPECT_EQ(graph->Render(pin), S_OK) << "pin " << count;
        EXPECT_NE(graph->Render(pin), S_OK) << "a pin renders once";
        ++count;
    }
    EXPECT_EQ(count, 2);

    std::shared_ptr<IBasicVideo> video;
    std::shared_ptr<IBasicAudio> audio;
    std::shared_ptr<IMediaControl> control;
    std::shared_ptr<IMediaEventEx> events;
    ASSERT_EQ(graph->QueryBasicVideo(&video), S_OK);
    ASSERT_EQ(graph->QueryBasicAudio(&audio), S_OK);
    ASSERT_EQ(graph->QueryMediaControl(&control), S_OK);
    ASSERT_EQ(graph->QueryMediaEvent(&events), S_OK);
    std::int32_t width = 0, height = 0;
    // The size is read from the rendered graph and must equal the clip's 160x120 frame.
    ASSERT_EQ(video->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    ASSERT_EQ(control->Run(), S_OK);
    bool ended = false;
    // Every check drains the queue with a zero wait, and ended stays true once EC_COMPLETE is
    // seen. An end event that arrives with other events in the same drain is therefore not lost.
    WaitUntil(
        [&] {
            std::int32_t code = 0;
            while (events->GetEvent(&code, 0) == S_OK)
                ended = ended || code == EC_COMPLETE;
            return ended;
        },
        10000);
    EXPECT_TRUE(ended);
}

// The demuxer gives up on a movie without its index at once, often while decodebin is still
// bringing it up and keeps its errors to itself. The attempt ends with that error, never by
// running out of time.
TEST(GstGraphTest, ACutShortMovieFailsOnTheDemuxersErrorNotTheTimeLimit) {
    const std::string path = TestClips::CutShortMovie();
    ASSERT_FALSE(path.empty());
    auto platform = CreateGstMediaPlatform();
    // Each round builds a fresh graph, and five rounds give the timing described above several
    // chances to appear. Both RenderFile calls on the same graph must end with E_FAIL.
    for (int round = 0; round < 5; ++round) {
        std::shared_ptr<IGraphBuilder> graph;
        ASSERT_EQ(platform->CreateFilterGraph(&graph), S_OK);
        EXPECT_EQ(graph->RenderFile(path), E_FAIL) << "round " << round;
        EXPECT_EQ(graph->RenderFile(path), E_FAIL) << "round " << round << ", the second way";
        std::shared_ptr<IMediaEventEx> events;
        ASSERT_EQ(graph->QueryMediaEvent(&events), S_OK);
        std::int32_t code = 0;
        EXPECT_NE(events->GetEvent(&code, 0), S_OK) << "the failed attempts' errors are not the movie's";
    }
}

TEST(GstGraphTest, WrongFilesAndMisuseFailWithoutCrashing) {
    auto platform = CreateGstMediaPlatform();
    std::shared_ptr<IGraphBuilder> graph;
    ASSERT_EQ(platform->CreateFilterGraph(&graph), S_OK);
    std::shared_ptr<IBaseFilter> reader;
    ASSERT_EQ(platform->CreateFilter(FilterKind::AsyncReader, &reader), S_OK);
    std::shared_ptr<IFileSourceFilter> file;
    ASSERT_EQ(reader->QueryFileSource(&file), S_OK);
    // A reader that is not in a graph refuses to load even a real file. Once it has joined, a
    // missing file and a folder each give their own error.
    EXPECT_TRUE(Failed(file->Load(TestClips::Path(kAvi)))) << "not in a graph yet";
    ASSERT_EQ(graph->AddFilter(reader, ""), S_OK);
    EXPECT_EQ(file->Load(TestClips::Folder() + "/nothing-here.mp4"), E_FILE_NOT_FOUND);
    EXPECT_EQ(file->Load(TestClips::Folder()), E_ACCESSDENIED);

    std::shared_ptr<IBaseFilter> parser;
    ASSERT_EQ(platform->CreateFilter(FilterKind::WmvParser, &parser), S_OK);
    std::shared_ptr<IFileSourceFilter> none;
    // The WMV parser has no file-source interface and answers the query with E_NOINTERFACE.
    EXPECT_EQ(parser->QueryFileSource(&none), E_NOINTERFACE);

    std::shared_ptr<IMediaControl> control;
    std::shared_ptr<IMediaSeeking> seeking;
    std::shared_ptr<IVideoWindow> window;
    ASSERT_EQ(graph->QueryMediaControl(&control), S_OK);
    ASSERT_EQ(graph->QueryMediaSeeking(&seeking), S_OK);
    EXPECT_EQ(graph->QueryVideoWindow(&window), E_NOINTERFACE) << "nothing rendered, no video";
    // With nothing rendered, the control and seeking interfaces still exist, yet running and
    // asking for the duration must fail, and a negative rate is rejected as an invalid argument.
    EXPECT_TRUE(Failed(control->Run()));
    std::int64_t position = 0;
    EXPECT_TRUE(Failed(seeking->GetDuration(&position)));
    EXPECT_EQ(seeking->SetRate(-1.0), E_INVALIDARG);
}

} // namespace
