// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Track Chart and the map's trip on the real player window: a demo card of three clips
// of one drive played by the real engine, its map pages in the real browser, the chart and
// the map clicked with the mouse.
#include "app/PlayerAssembly.h"
#include "app/playback/StartupMovies.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/RovanaDlg.h"
#include "map/WebBrowser2.h"
#include "res/ControlIds.h"
#include "tests//app/window/DemoCard.h"
#include "tests/app/window/PageScript.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"

#include <QDoubleSpinBox>
#include <QSettings>
#include <QSpinBox>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kClipSeconds = 10;

// Where the page's car marker stands; NaN before the map is up.
QPointF CarMarker(CWebBrowser2& browser) {
    const QVariantList at =
        Evaluate(browser, "(function(){ try { var p = marker_curr.getPosition(); return [p.lat(), p.lng()]; }"
                          " catch (e) { return []; } })()")
            .toList();
    if (at.size() != 2)
        return {NAN, NAN};
    return {at[0].toDouble(), at[1].toDouble()};
}

// The fix of a clip of the trip that the car marker stands on; -1 for none.
int MarkerFix(CWebBrowser2& browser, const TripClip& clip) {
    const QPointF car = CarMarker(browser);
    for (int i = 0; i < clip.track->count; ++i)
        if (std::fabs(clip.track->records[i].latitude - car.x()) < 5e-7 &&
            std::fabs(clip.track->records[i].longitude - car.y()) < 5e-7)
            return i;
    return -1;
}

class TrackChartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_card = MakeDemoCard(*s_dir, kClipSeconds);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(s_card.empty());
        // The user's settings go to a folder of this test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(settings.path().string()));
        program = std::make_unique<CPlayerAssembly>();
    }
    void OpenCard() {
        program->Window().SetStartupMovies(CollectStartupMovies({s_card}, stderr));
        ASSERT_TRUE(ShowWindow(program->Window()));
        ASSERT_TRUE(WaitFor([&] { return program->Player().IsPlaying(); }));
        ASSERT_TRUE(WaitFor([&] { return program->Window().Trip().CurrentTrip()->clips.size() == 3; }));
    }
    CWebBrowser2& Browser() { return *qobject_cast<CWebBrowser2*>(program->Window().GetDlgItem(ControlId::kBrowser)); }
    CTrackGraph& Graph() { return program->Window().TrackGraph(); }
    bool MapShowsTheTrip() {
        return Browser().GetReadyState() == CWebBrowser2::kComplete &&
               Evaluate(Browser(), "document.querySelectorAll('path[stroke=\"#808080\"]').length").toInt() >
                   0;
    }

    TempDir settings;
    std::unique_ptr<CPlayerAssembly> program;
    static inline TempDir* s_dir = nullptr;
    static inline std::string s_card;
};

TEST_F(TrackChartTest, TheKeyGAndTheWindowMenuOpenTheChartBesideTheWindow) {
    ASSERT_TRUE(ShowWindow(program->Window()));
    const QRect main = program->Window().frameGeometry();
    EXPECT_FALSE(Graph().isVisible());

    QTest::keyClick(&program->Window(), Qt::Key_G);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph()));
    EXPECT_TRUE(Graph().isWindow());
    EXPECT_EQ(Graph().windowTitle(), "Track Chart - Rovana");
    EXPECT_FALSE(Graph().frameGeometry().intersects(main)) << "beside the window, never over it";
    // The player's window keeps its place and size, and its controls theirs.
    EXPECT_EQ(program->Window().frameGeometry(), main);
    EXPECT_EQ(program->Window().size(), QSize(1024, 700));
    EXPECT_FALSE(program->Window().isAncestorOf(&Graph()));

    QTest::keyClick(&program->Window(), Qt::Key_G);
    EXPECT_TRUE(WaitFor([&] { return !Graph().isVisible(); }));

    ChooseFromContextMenu(&program->Window(), QPoint(700, 500), "Track Chart");
    EXPECT_TRUE(WaitFor([&] { return Graph().isVisible(); }));
    ChooseFromContextMenu(&program->Window(), QPoint(700, 500), "Track Chart");
    EXPECT_TRUE(WaitFor([&] { return !Graph().isVisible(); }));
}

TEST_F(TrackChartTest, TheCursorFollowsPlaybackAndAClickInTheThirdClipGoesThere) {
    OpenCard();
    QTest::keyClick(&program->Window(), Qt::Key_G);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph()));
    CTrackPlot& plot = Graph().Plot();

    // The cursor moves on while the first clip plays.
    ASSERT_TRUE(WaitFor([&] { return std::isfinite(plot.CursorTime()); }));
    const double start = plot.CursorTime();
    EXPECT_TRUE(WaitFor([&] { return plot.CursorTime() > start + 0.9; })) << start;
    EXPECT_LT(plot.CursorTime(), kClipSeconds + 1);
    // Hovering tells the time of day and the speed there.
    const QString hover = plot.HoverText(plot.XOfTime(5));
    EXPECT_TRUE(hover.startsWith("09:30:05")) << hover.toStdString();
    EXPECT_TRUE(hover.contains(" km/h")) << hover.toStdString();

    // A click in the middle of the third clip's stretch of the plot.
    const std::shared_ptr<const Trip> trip = program->Window().Trip().CurrentTrip();
    const TripClip& third = trip->clips[2];
    const int fix = third.FixCount() / 2;
    const int x = int(std::lround(plot.XOfTime(third.seconds[std::size_t(fix)])));
    QTest::mouseClick(&plot, Qt::LeftButton, {}, QPoint(x, plot.PlotRect().center().y()));

    ASSERT_TRUE(WaitFor([&] { return program->Window().PlayList().GetCurrentIndex() == 2; }));
    EXPECT_TRUE(WaitFor([&] { return program->Player().IsPlaying(); }));
    // The third movie plays from the fix clicked (give or take the pixel), and the map's car
    // moves there.
    int shown = -1;
    EXPECT_TRUE(WaitFor([&] {
        shown = MarkerFix(Browser(), third);
        return shown >= fix - 1;
    })) << shown;
    EXPECT_LE(shown, fix + 4);
    EXPECT_GE(plot.CursorTime(), third.seconds[std::size_t(fix)] - 1.5);

    // A drag back into the first clip's stretch goes where it is let go.
    const int y = plot.PlotRect().center().y();
    QTest::mousePress(&plot, Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseMove(&plot, QPoint(int(std::lround(plot.XOfTime(trip->clips[1].seconds[5]))), y));
    const int back = int(std::lround(plot.XOfTime(trip->clips[0].seconds[3])));
    QTest::mouseMove(&plot, QPoint(back, y));
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint(back, y));
    ASSERT_TRUE(WaitFor([&] { return program->Window().PlayList().GetCurrentIndex() == 0; }));
    EXPECT_TRUE(WaitFor([&] {
        shown = MarkerFix(Browser(), trip->clips[0]);
        return shown >= 3;
    })) << shown;
    EXPECT_LE(shown, 3 + 4);
}

TEST_F(TrackChartTest, TheLimitShadesWhereTheSpeedExceedsIt) {
    OpenCard();
    QTest::keyClick(&program->Window(), Qt::Key_G);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph()));
    CTrackPlot& plot = Graph().Plot();
    constexpr double kLimit = 30;
    Graph().LimitBox().setValue(int(kLimit));

    const std::shared_ptr<const Trip> trip = program->Window().Trip().CurrentTrip();
    ASSERT_TRUE(WaitFor([&] { return plot.GetTrip() == trip.get(); }));
    const QImage image = plot.grab().toImage();
    const double ratio = image.devicePixelRatio();
    // Just above the limit's line: the shade where the speed goes over it, the background
    // where it stays well under.
    const int y = int(std::floor(plot.YOfSpeed(kLimit))) - 2;
    int over = 0, under = 0;
    for (const TripClip& clip : trip->clips)
        for (std::size_t i = 0; i < clip.seconds.size(); ++i) {
            const double speed = clip.speedKmh[i];
            if (!std::isfinite(speed))
                continue;
            const int x = int(std::floor(plot.XOfTime(clip.seconds[i])));
            const QColor pixel = image.pixelColor(int(x * ratio), int(y * ratio));
            if (speed > kLimit + 3) {
                ++over;
                EXPECT_EQ(pixel, CTrackPlot::LimitShade())
                    << "at " << clip.seconds[i] << " s, " << speed << " km/h";
            } else if (speed < kLimit - 3 && (i == 0 || clip.speedKmh[i - 1] < kLimit - 3) &&
                       (i + 1 == clip.seconds.size() || clip.speedKmh[i + 1] < kLimit - 3)) {
                ++under;
                EXPECT_NE(pixel, CTrackPlot::LimitShade())
                    << "at " << clip.seconds[i] << " s, " << speed << " km/h";
            }
        }
    // The demo card's logged speeds (the chart's since the log's own column is read) stay
    // well under the limit with both neighbours at three of its seconds.
    EXPECT_GT(over, 5);
    EXPECT_GE(under, 3);
}

TEST_F(TrackChartTest, TheChartsPlaceLimitAndThresholdsAreRestoredOnTheNextStart) {
    ASSERT_TRUE(ShowWindow(program->Window()));
    QTest::keyClick(&program->Window(), Qt::Key_G);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph()));
    const QRect placed(120, 760, 720, 210);
    Graph().setGeometry(placed);
    ASSERT_TRUE(WaitFor([&] { return Graph().geometry() == placed; }));
    Graph().LimitBox().setValue(70);
    Graph().ThresholdBox(HarshKind::kBraking).setValue(0.55);
    program.reset(); // the player closes

    // It was open when the player closed: it opens with it, where it stood.
    program = std::make_unique<CPlayerAssembly>();
    ASSERT_TRUE(ShowWindow(program->Window()));
    ASSERT_TRUE(WaitFor([&] { return Graph().isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph()));
    EXPECT_TRUE(WaitFor([&] { return Graph().geometry() == placed; }))
        << Graph().geometry().x() << "," << Graph().geometry().y();
    EXPECT_EQ(Graph().LimitBox().value(), 70);
    EXPECT_DOUBLE_EQ(Graph().ThresholdBox(HarshKind::kBraking).value(), 0.55);
    EXPECT_DOUBLE_EQ(Graph().Thresholds().impactG, 1.5);

    // Closed before the player: it stays closed next time, and G brings it back in its place.
    QTest::keyClick(&program->Window(), Qt::Key_G);
    ASSERT_TRUE(WaitFor([&] { return !Graph().isVisible(); }));
    program.reset();
    program = std::make_unique<CPlayerAssembly>();
    ASSERT_TRUE(ShowWindow(program->Window()));
    QApplication::processEvents(); // where a chart left open would be shown
    EXPECT_FALSE(Graph().isVisible());
    QTest::keyClick(&program->Window(), Qt::Key_G);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph()));
    EXPECT_EQ(Graph().geometry(), placed);
}

TEST_F(TrackChartTest, AClickOnTheNextClipsGreyLineOpensItAtTheNearestFix) {
    OpenCard();
    ASSERT_TRUE(WaitFor([&] { return MapShowsTheTrip(); }));
    // A mark where each of the two later clips begins.
    EXPECT_EQ(Evaluate(Browser(), "document.querySelectorAll('path[stroke=\"#404040\"]').length").toInt(), 2);
    // Held still, so that the map does not follow the car while the point is worked out.
    QTest::mouseClick(program->Window().GetDlgItem(ControlId::kPauseButton), Qt::LeftButton);
    ASSERT_FALSE(program->Player().IsPlaying());

    const std::shared_ptr<const Trip> trip = program->Window().Trip().CurrentTrip();
    ASSERT_EQ(trip->currentClip, 0);
    const TripClip& next = trip->clips[1];
    const int fix = 3;
    const GpsRecord& record = next.track->records[fix];
    const QVariantList at = Evaluate(Browser(), QString("(function(){ var m = map._leaflet;"
                                                        " var p = m.latLngToContainerPoint([%1, %2]);"
                                                        " var r = m.getContainer().getBoundingClientRect();"
                                                        " return [p.x + r.left, p.y + r.top]; })()")
                                                    .arg(record.latitude, 0, 'f', 6)
                                                    .arg(record.longitude, 0, 'f', 6))
                                .toList();
    ASSERT_EQ(at.size(), 2);
    const QPoint point(int(std::lround(at[0].toDouble())), int(std::lround(at[1].toDouble())));
    ASSERT_TRUE(Browser().rect().contains(point)) << point.x() << "," << point.y();
    QWidget* surface = Browser().focusProxy() ? Browser().focusProxy() : &Browser();
    QTest::mouseClick(surface, Qt::LeftButton, {}, point);

    ASSERT_TRUE(WaitFor([&] { return program->Window().PlayList().GetCurrentIndex() == 1; }));
    int shown = -1;
    EXPECT_TRUE(WaitFor([&] {
        shown = MarkerFix(Browser(), next);
        return shown >= fix;
    })) << shown;
    EXPECT_LE(shown, fix + 4);
}

} // namespace
