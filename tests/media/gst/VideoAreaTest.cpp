// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture the X11 sink draws has the video area's size after every change of the area:
// placed small, placed larger, full screen and back, while the movie plays and, paused, from
// the next picture a seek or a step brings. At full screen it is as sharp as FFmpeg's own
// scaling of the same frame to the same size.
#include "media/gst/GstSession.h"
#include "media/gst/GstSinks.h"
#include "tests/media/gst/GstTestSupport.h"
#include "tests/support/TestClips.h"

#include <QScreen>
#include <QSize>
#include <QTest>
#include <gst/video/video.h>

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 25;

// Twenty seconds of a full-HD zone plate under coloured stripes (30 MB, more than the queues
// hold): detail down to a period of four pixels, so a picture scaled to a smaller size and
// enlarged again is far from one scaled once. One frame repeated; x264 may still refine it
// from frame to frame, so frames are compared by number.
const TestClip kZonePlate{
    "zone_plate_1080p.mp4",
    "-f lavfi -i \"color=c=gray:s=1920x1080:r=25:d=0.04,format=yuv420p,"
    "geq=lum='128+100*sin(((X-960)*(X-960)+(Y-540)*(Y-540))/1400)':cb='128+50*sin(X/9)':"
    "cr='128+50*sin(Y/7)',loop=loop=499:size=1,setpts=N/25/TB\" "
    "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 "
    "-colorspace bt709 -color_primaries bt709 -color_trc bt709",
    1920, 1080};

// The engine's real back end, with the session it made last kept in view for its sink.
class WatchedBackend final : public IMediaBackend {
public:
    std::unique_ptr<IMediaSession> CreateSession() override {
        std::unique_ptr<IMediaSession> session = m_real->CreateSession();
        last = dynamic_cast<GstSession*>(session.get());
        return session;
    }
    GstSession* last = nullptr;

private:
    std::shared_ptr<IMediaBackend> m_real = CreateGstMediaBackend();
};

// One picture as it reached the sink.
struct SinkPicture {
    int width = 0, height = 0;
    GstClockTime pts = GST_CLOCK_TIME_NONE;
    std::vector<std::uint8_t> bgrx; // rows of width * 4 bytes
};

// Takes the next picture of the movie's time from on that reaches the sink, with the caps it
// came in.
class NextPicture {
public:
    NextPicture(GstElement* sink, GstClockTime from)
        : m_pad(gst_element_get_static_pad(sink, "sink"), RefMode::Adopt), m_from(from) {
        m_probe =
            gst_pad_add_probe(m_pad.get(), GST_PAD_PROBE_TYPE_BUFFER, &NextPicture::OnBuffer, this, nullptr);
    }
    ~NextPicture() { gst_pad_remove_probe(m_pad.get(), m_probe); }
    NextPicture(const NextPicture&) = delete;
    NextPicture& operator=(const NextPicture&) = delete;

    // Pumps the event loop until a picture came; false when none did in time.
    bool Wait(SinkPicture* picture) {
        const bool came = WaitUntil(
            [&] {
                std::lock_guard lock(m_mutex);
                return m_taken;
            },
            10000);
        std::lock_guard lock(m_mutex);
        *picture = m_picture;
        return came;
    }

private:
    static GstPadProbeReturn OnBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer self) {
        auto* next = static_cast<NextPicture*>(self);
        std::lock_guard lock(next->m_mutex);
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (next->m_taken || !GST_BUFFER_PTS_IS_VALID(buffer) || GST_BUFFER_PTS(buffer) < next->m_from)
            return GST_PAD_PROBE_OK;
        GstRef<GstCaps> caps(gst_pad_get_current_caps(pad), RefMode::Adopt);
        GstVideoInfo videoInfo;
        GstVideoFrame frame;
        if (!caps || !gst_video_info_from_caps(&videoInfo, caps.get()) ||
            GST_VIDEO_INFO_FORMAT(&videoInfo) != GST_VIDEO_FORMAT_BGRx ||
            !gst_video_frame_map(&frame, &videoInfo, buffer, GST_MAP_READ))
            return GST_PAD_PROBE_OK;
        SinkPicture& picture = next->m_picture;
        picture.width = GST_VIDEO_FRAME_WIDTH(&frame);
        picture.height = GST_VIDEO_FRAME_HEIGHT(&frame);
        picture.pts = GST_BUFFER_PTS(buffer);
        const auto* data = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        for (int y = 0; y < picture.height; ++y) {
            const std::uint8_t* row = data + std::size_t(y) * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
            picture.bgrx.insert(picture.bgrx.end(), row, row + std::size_t(picture.width) * 4);
        }
        gst_video_frame_unmap(&frame);
        next->m_taken = true;
        return GST_PAD_PROBE_OK;
    }

    GstRef<GstPad> m_pad;
    GstClockTime m_from;
    gulong m_probe = 0;
    std::mutex m_mutex;
    bool m_taken = false;
    SinkPicture m_picture;
};

// FFmpeg's own scaling of frame number frame of the movie to width x height, by the area
// each pixel covers (the window scaler's filter), as BGRx; empty when ffmpeg fails.
std::vector<std::uint8_t> FfmpegScaled(const std::string& movie, long frame, int width, int height) {
    const std::string command = "ffmpeg -nostdin -v error -i '" + movie + "' -vf \"select=eq(n\\," +
                                std::to_string(frame) + "),scale=" + std::to_string(width) + ":" +
                                std::to_string(height) +
                                ":flags=area:in_color_matrix=bt709\" -frames:v 1 -f rawvideo -pix_fmt bgr0 -";
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return {};
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), out);
    const int status = pclose(out);
    if (read != bytes.size() || status != 0)
        return {};
    return bytes;
}

// The peak signal-to-noise ratio of the colour channels of two BGRx pictures, in dB.
double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double squares = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (i % 4 == 3)
            continue; // the unused byte
        const double difference = double(a[i]) - double(b[i]);
        squares += difference * difference;
        ++count;
    }
    if (count == 0)
        return 0;
    if (squares == 0)
        return 99;
    return 10 * std::log10(255.0 * 255.0 / (squares / double(count)));
}

class VideoAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (ChooseVideoSinkFactory() != "ximagesink")
            GTEST_SKIP() << "the sink here scales by itself (" << ChooseVideoSinkFactory()
                         << "): its picture keeps the movie's size";
        owner.resize(800, 600);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        movie = TestClips::CameraMovie(kZonePlate);
        ASSERT_FALSE(movie.empty()) << "ffmpeg could not make " << kZonePlate.name;
    }
    void TearDown() override {
        player.LeaveFullScreen();
        player.CloseMovie();
        EXPECT_TRUE(reporter->reports.empty()) << reporter->reports.front().text;
    }
    bool Open() {
        return player.OpenMovie(movie, static_cast<WindowHandle>(static_cast<QWidget*>(&owner)),
                                {10, 10, 330, 250});
    }
    QSize Screen() const { return owner.screen()->geometry().size(); }
    GstRef<GstElement> Sink() const {
        return backend->last ? backend->last->VideoSink() : GstRef<GstElement>();
    }
    // The size of the pictures the sink is given now.
    QSize SinkPictureSize() const {
        const GstRef<GstElement> sink = Sink();
        if (!sink)
            return {};
        GstRef<GstPad> pad(gst_element_get_static_pad(sink.get(), "sink"), RefMode::Adopt);
        GstRef<GstCaps> caps(gst_pad_get_current_caps(pad.get()), RefMode::Adopt);
        GstVideoInfo info;
        if (!caps || !gst_video_info_from_caps(&info, caps.get()))
            return {};
        return {GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info)};
    }
    bool SinkPictureBecomes(QSize size) {
        return WaitUntil([&] { return SinkPictureSize() == size; }, 10000);
    }
    bool PlayUntilRunning() {
        player.Play();
        return WaitUntil([&] { return player.IsPlaying(); }, 5000);
    }

    RecordingOwner owner;
    std::shared_ptr<WatchedBackend> backend = std::make_shared<WatchedBackend>();
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    CMoviePlayer player{backend, reporter};
    std::string movie;
};

TEST_F(VideoAreaTest, ThePictureHasTheVideoAreasSizeAfterEveryChange) {
    enum class Change { Place, PlaceHidden, FullScreen, Back };
    struct Case {
        const char* what;
        Change change;
        VideoRect rect; // where placed
        QSize picture;  // what the sink is given; empty: the screen's size
    };
    const Case cases[] = {
        {"a small area", Change::Place, {20, 20, 260, 155}, {240, 135}},
        {"a larger area", Change::Place, {0, 0, 720, 560}, {720, 560}},
        {"full screen", Change::FullScreen, {}, {}},
        {"back from full screen", Change::Back, {}, {720, 560}},
        {"placed anew", Change::Place, {40, 30, 620, 390}, {580, 360}},
        // The window takes its new size as it is shown again.
        {"placed while hidden", Change::PlaceHidden, {100, 100, 420, 340}, {320, 240}},
    };
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        ASSERT_TRUE(Open());
        ASSERT_TRUE(PlayUntilRunning());
        if (paused)
            player.Pause();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            switch (c.change) {
            case Change::Place:
                player.SetVideoRect(c.rect);
                break;
            case Change::PlaceHidden:
                player.ShowVideoWindow(false);
                player.SetVideoRect(c.rect);
                player.ShowVideoWindow(true);
                break;
            case Change::FullScreen:
                ASSERT_TRUE(player.EnterFullScreen());
                break;
            case Change::Back:
                ASSERT_TRUE(player.LeaveFullScreen());
                break;
            }
            // Paused too, the picture is drawn again at the new size, without a seek or a
            // step to bring a new one.
            const QSize expected = c.picture.isEmpty() ? Screen() : c.picture;
            EXPECT_TRUE(SinkPictureBecomes(expected))
                << "the sink is given " << SinkPictureSize().width() << "x" << SinkPictureSize().height()
                << ", not " << expected.width() << "x" << expected.height();
            EXPECT_EQ(player.IsPlaying(), !paused);
        }
        player.CloseMovie();
    }
}

// What the sink draws at full screen against FFmpeg's scaling of the same frame, on a zone
// plate where a picture scaled twice or enlarged from a smaller one loses its fine rings
// (about 17 dB; the two scalers alike differ only in rounding, far above 35 dB).
TEST_F(VideoAreaTest, FullScreenIsAsSharpAsFfmpegsScaling) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(PlayUntilRunning());
    ASSERT_TRUE(player.EnterFullScreen());
    ASSERT_TRUE(SinkPictureBecomes(Screen()));
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused, after a seek" : "playing");
        SinkPicture picture;
        {
            // Paused, the picture the seek brings (a picture on its way as the movie paused
            // may come first).
            constexpr std::int32_t kSeekTo = 10000;
            NextPicture next(Sink().get(), paused ? kSeekTo * GST_MSECOND : 0);
            if (paused) {
                player.Pause();
                player.SetPosition(kSeekTo);
            }
            ASSERT_TRUE(next.Wait(&picture));
        }
        ASSERT_EQ(QSize(picture.width, picture.height), Screen());
        const long frame = std::lround(double(picture.pts) * kFramesPerSecond / double(GST_SECOND));
        if (paused) {
            EXPECT_EQ(frame, 250) << "an accurate seek shows the frame it asked for";
        }
        const std::vector<std::uint8_t> reference = FfmpegScaled(movie, frame, picture.width, picture.height);
        ASSERT_EQ(reference.size(), picture.bgrx.size()) << "ffmpeg gave no frame " << frame;
        const double psnr = Psnr(picture.bgrx, reference);
        RecordProperty(paused ? "psnr_paused_db" : "psnr_playing_db", std::to_string(psnr));
        std::printf("full screen %dx%d, frame %ld: PSNR %.2f dB against ffmpeg\n", picture.width,
                    picture.height, frame, psnr);
        EXPECT_GE(psnr, 35.0);
    }
}

} // namespace
