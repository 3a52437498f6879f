// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A drive of three clips from a camera with a G-sensor, with a harsh braking and an impact,
// on the real player window: the chart's G-force lane and event marks, the map's marks,
// N and Shift+N, and the range marked with I and O or a Shift+drag in the chart.
#include "app/PlayerAssembly.h"
#include "app/trackgraph/ChartSettings.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/RovanaDlg.h"
#include "map/WebBrowser2.h"
#include "res/ControlIds.h"
#include "tests/app/window/PageScript.h"
#include "tests/app/window/SensorClips.h"
#include "tests/app/window/WindowDriver.h"

#include <QDoubleSpinBox>
#include <QSettings>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace {

constexpr int kClipSeconds = 10;
constexpr int kBrakingAt = 13, kImpactAt = 25;

// 25..55 km/h swinging every 10 s, and 20 km/h less from the braking on.
double Speed(int t) {
    return 40 + 15 * std::sin(2 * std::numbers::pi * t / 10) - (t >= kBrakingAt ? 20 : 0);
}

// Ahead is +x; gravity on z. The sensor follows the speed's swings, and reads the braking
// and the impact (2 g across).
sensor_clips::Reading Reading(int t) {
    const double swing = 15 * 2 * std::numbers::pi / 10 * std::cos(2 * std::numbers::pi * t / 10) / 35.30394;
    sensor_clips::Reading g{int(std::lround(16 * swing)), 0, 16};
    if (t == kBrakingAt)
        g.x = -10;
    if (t == kImpactAt)
        g.y = 32;
    return g;
}

bool Near(const QColor& a, const QColor& b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
           tolerance;
}

class HarshEventsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_clips = sensor_clips::MakeDrive(*s_dir, 3, kClipSeconds, Speed, Reading);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(s_clips.size(), 3u);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(settings.path().string()));
        program = std::make_unique<CPlayerAssembly>();
        program->Window().SetStartupMovies(s_clips);
        ASSERT_TRUE(ShowWindow(program->Window()));
        program->Window().activateWindow();
        ASSERT_TRUE(WaitFor([&] { return Presenter().CurrentTrip()->clips.size() == 3; }));
        QTest::keyClick(program->Window().windowHandle(), Qt::Key_G);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph()));
    }
    CTripPresenter& Presenter() { return program->Window().Trip(); }
    CTrackGraph& Graph() { return program->Window().TrackGraph(); }
    CTrackPlot& Plot() { return Graph().Plot(); }
    CWebBrowser2& Browser() {
        return *qobject_cast<CWebBrowser2*>(program->Window().GetDlgItem(ControlId::kBrowser));
    }
    int PageCount(const char* selector) {
        return Evaluate(Browser(), QString("document.querySelectorAll('%1').length").arg(selector)).toInt();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(program->Window().windowHandle(), key, modifiers);
    }
    void Pause() {
        QTest::mouseClick(program->Window().GetDlgItem(ControlId::kPauseButton), Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !program->Player().IsPlaying(); }));
    }
    // The play position on the drive's clock settles near seconds (the fix there, give or
    // take the one it starts in).
    bool PlaysFrom(int row, double seconds) {
        return WaitFor([&] {
            const double now = Presenter().PlayTripTime();
            return program->Window().PlayList().GetCurrentIndex() == row && now >= seconds - 0.6 &&
                   now <= seconds + 1.6;
        });
    }

    TempDir settings;
    std::unique_ptr<CPlayerAssembly> program;
    static inline TempDir* s_dir = nullptr;
    static inline std::vector<std::string> s_clips;
};

TEST_F(HarshEventsWindowTest, TheChartShowsTheGForceLaneAndBothShowTheEvents) {
    // The braking and the impact, where they happened.
    const std::vector<HarshEvent>& events = Presenter().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, HarshKind::kBraking);
    EXPECT_NEAR(events[0].seconds, kBrakingAt, 0.5);
    EXPECT_EQ(events[1].kind, HarshKind::kImpact);
    EXPECT_NEAR(events[1].seconds, kImpactAt, 0.5);

    // The lane under the speed, with the G-force's peak at the impact.
    CTrackPlot& plot = Plot();
    ASSERT_TRUE(WaitFor([&] { return plot.GetTrip() == Presenter().CurrentTrip().get(); }));
    const QRect lane = plot.GForceRect();
    ASSERT_FALSE(lane.isEmpty());
    EXPECT_GT(lane.top(), plot.PlotRect().bottom());
    ASSERT_TRUE(WaitForPaint(&plot));
    const QImage image = plot.grab().toImage();
    const double ratio = image.devicePixelRatio();
    const auto pixel = [&](double x, double y) { return image.pixelColor(int(x * ratio), int(y * ratio)); };
    const double impactX = plot.XOfTime(kImpactAt);
    bool peakSeen = false;
    for (int x = int(impactX) - 8; x < int(impactX) - 1; ++x)
        for (int y = int(plot.YOfGForce(1.9)); y <= int(plot.YOfGForce(1.0)); ++y)
            peakSeen = peakSeen || Near(pixel(x + 0.5, y + 0.5), CTrackPlot::GForceColour());
    EXPECT_TRUE(peakSeen) << "the lane rises to about 2 g before the impact";
    // Each event's mark at the top of the speed, in its kind's colour.
    for (const HarshEvent& e : events)
        EXPECT_TRUE(Near(pixel(std::floor(plot.XOfTime(e.seconds)) + 0.5, plot.PlotRect().top() + 2.5),
                         CTrackPlot::EventColour(e.kind)))
            << HarshKindName(e.kind);
    // Hovering names the event and gives the sensor's axes.
    const QString hover = plot.HoverText(impactX);
    EXPECT_TRUE(hover.contains("Impact")) << hover.toStdString();
    EXPECT_TRUE(hover.contains(" g (x ")) << hover.toStdString();

    // The map marks them too, and a threshold raised in the chart's bar takes the impact off
    // both.
    EXPECT_TRUE(WaitFor([&] { return PageCount("path[fill=\"#ff3cdc\"]") == 1; }));
    EXPECT_EQ(PageCount("path[fill=\"#ff5a28\"]"), 1);
    Graph().ThresholdBox(HarshKind::kImpact).setValue(2.5);
    ASSERT_EQ(Presenter().Events().size(), 1u);
    EXPECT_EQ(plot.Events().size(), 1u);
    EXPECT_TRUE(WaitFor([&] { return PageCount("path[fill=\"#ff3cdc\"]") == 0; }));
    EXPECT_EQ(PageCount("path[fill=\"#ff5a28\"]"), 1);
    EXPECT_DOUBLE_EQ(ChartSettings().value("TrackChart/impactG").toDouble(), 2.5);
}

TEST_F(HarshEventsWindowTest, NShiftNAndInOutAcrossTheClips) {
    Pause();
    // N: five seconds before the braking, in the first clip.
    Press(Qt::Key_N);
    ASSERT_TRUE(PlaysFrom(0, kBrakingAt - 5));
    Press(Qt::Key_I);
    // N again: before the impact, in the third clip, which opens and plays.
    Press(Qt::Key_N);
    ASSERT_TRUE(PlaysFrom(2, kImpactAt - 5));
    Pause();
    Press(Qt::Key_O);

    // In and Out span the three clips, on the drive's clock, shaded on the chart.
    const std::optional<TripRange> range = Presenter().Range();
    ASSERT_TRUE(range.has_value());
    EXPECT_NEAR(range->inSeconds, kBrakingAt - 5, 1.0);
    EXPECT_NEAR(range->outSeconds, kImpactAt - 5, 1.6);
    ASSERT_TRUE(Plot().Range().has_value());
    EXPECT_EQ(Plot().Range()->inSeconds, range->inSeconds);
    ASSERT_TRUE(WaitForPaint(&Plot()));
    const QImage image = Plot().grab().toImage();
    const double ratio = image.devicePixelRatio();
    const int y = int((Plot().GForceRect().top() + 3) * ratio);
    const QColor inside = image.pixelColor(int(Plot().XOfTime(14.5) * ratio), y);
    const QColor outside = image.pixelColor(int(Plot().XOfTime(27.5) * ratio), y);
    // Tinted towards the range's violet, whatever the ground.
    EXPECT_GT(inside.blue() - inside.red(), outside.blue() - outside.red() + 20)
        << inside.name().toStdString() << " " << outside.name().toStdString();
    // On the map, over each clip's line it covers.
    EXPECT_TRUE(WaitFor([&] { return PageCount("path[stroke=\"#aa6eff\"]") == 3; }))
        << PageCount("path[stroke=\"#aa6eff\"]");

    // Shift+N: back before the braking, in the first clip again.
    Press(Qt::Key_N, Qt::ShiftModifier);
    ASSERT_TRUE(PlaysFrom(0, kBrakingAt - 5));
    Pause();

    // A drag with Shift held marks a range of its own; the chart's menu clears it.
    CTrackPlot& plot = Plot();
    const int row = plot.PlotRect().center().y();
    const QPoint from(int(std::lround(plot.XOfTime(2))), row), to(int(std::lround(plot.XOfTime(6))), row);
    QTest::mousePress(&plot, Qt::LeftButton, Qt::ShiftModifier, from);
    QTest::mouseMove(&plot, QPoint((from.x() + to.x()) / 2, row));
    QTest::mouseMove(&plot, to);
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::ShiftModifier, to);
    ASSERT_TRUE(Presenter().Range().has_value());
    EXPECT_NEAR(Presenter().Range()->inSeconds, 2, 0.2);
    EXPECT_NEAR(Presenter().Range()->outSeconds, 6, 0.2);
    EXPECT_EQ(program->Window().PlayList().GetCurrentIndex(), 0) << "a drag with Shift does not seek";
    // An In after the Out lets the Out go: the range runs on to the drive's end. The chart,
    // where the drag was, takes the key as the player's window does.
    Graph().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Graph()));
    ASSERT_EQ(QApplication::focusWidget(), &plot);
    QTest::keyClick(Graph().windowHandle(), Qt::Key_I);
    ASSERT_TRUE(Presenter().Range().has_value());
    EXPECT_NEAR(Presenter().Range()->inSeconds, kBrakingAt - 5, 1.6);
    EXPECT_EQ(Presenter().Range()->outSeconds, Presenter().CurrentTrip()->Duration());
    ChooseFromContextMenu(&Graph(), plot.geometry().center(), "Clear In and Out");
    EXPECT_TRUE(WaitFor([&] { return !Presenter().Range().has_value(); }));
    EXPECT_FALSE(plot.Range().has_value());
}

} // namespace
