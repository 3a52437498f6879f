// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A movie without GPS after one with it, on the real player window in its skin: the real
// engine plays the demo card's last clip and then a movie of another source, the real
// browser shows their pages, and nothing of the first movie's track may stay on show.
#include "app/PlayerAssembly.h"
#include "app/playback/StartupMovies.h"
#include "app/skin/Skin.h"
#include "app/trackgraph/TripGps.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/RovanaDlg.h"
#include "map/NoTrackPage.h"
#include "map/WebBrowser2.h"
#include "res/ControlIds.h"
#include "tests/app/window/DemoCard.h"
#include "tests/app/window/PageScript.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClips.h"

#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kClipSeconds = 3;

// A movie of another source: no log anywhere near it, no GPS inside.
const TestClip kPlainMovie = {
    "holiday.mp4", "-f lavfi -i testsrc2=size=320x240:rate=25 -t 3 -c:v libx264 -pix_fmt yuv420p", 320, 240};

// Whether the entry of widget's context menu is enabled; the menu is closed again unchosen.
bool ContextMenuEntryEnabled(QWidget* widget, const QString& entry) {
    bool enabled = false, found = false;
    QTimer::singleShot(0, [&] {
        if (!WaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* action : menu->actions())
            if (action->text() == entry) {
                found = true;
                enabled = action->isEnabled();
            }
        menu->close();
    });
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    EXPECT_TRUE(found) << entry.toStdString();
    return enabled;
}

// The screen as the user sees it, where the run asks for pictures (ROVANA_SHOT_DIR).
void Shoot(const char* name) {
    const QString folder = qEnvironmentVariable("ROVANA_SHOT_DIR");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(QString::fromLatin1(name)));
}

class NoGpsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_card = MakeDemoCard(*s_dir, kClipSeconds);
        // The player's own skin: the chart is to wear the window's dark scheme.
        SkinStart("Rovana", 0, 0);
        SkinLoad(ROVANA_SOURCE_DIR "/Skin/skin.smf");
    }
    static void TearDownTestSuite() {
        SkinUnload();
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(s_card.empty());
        ASSERT_NE(*SkinLoadedStyleSheet(), '\0');
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(settings.path().string()));
        program = std::make_unique<CPlayerAssembly>();
    }
    CWebBrowser2& Browser() {
        return *qobject_cast<CWebBrowser2*>(program->Window().GetDlgItem(ControlId::kBrowser));
    }
    CTrackGraph& Graph() { return program->Window().TrackGraph(); }
    QString PageText(const QString& expression) {
        return Browser().GetReadyState() == CWebBrowser2::kComplete
                   ? Evaluate(Browser(), expression).toString()
                   : QString();
    }

    TempDir settings;
    std::unique_ptr<CPlayerAssembly> program;
    static inline TempDir* s_dir = nullptr;
    static inline std::string s_card;
};

TEST_F(NoGpsWindowTest, AMovieWithoutGpsAfterOneWithItLeavesNothingOfTheTrack) {
    const std::string withGps = (fs::path(s_card) / "DCIM/100MEDIA/AMBA0003.MOV").string();
    const std::string plain = TestClips::Path(kPlainMovie);
    ASSERT_FALSE(plain.empty()) << "ffmpeg could not make the movie";
    CRovanaDlg& window = program->Window();
    window.SetStartupMovies(CollectStartupMovies({withGps, plain}, stderr));
    ASSERT_TRUE(ShowWindow(window));
    QTest::keyClick(&window, Qt::Key_G);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph()));
    CTrackPlot& plot = Graph().Plot();

    // The camera's clip: its track on the map and the chart, and something to export.
    ASSERT_TRUE(WaitFor([&] {
        return window.PlayList().GetCurrentIndex() == 0 && plot.GetTrip() &&
               GpsOfTrip(*plot.GetTrip()) == TripGps::kTrack;
    }));
    EXPECT_TRUE(plot.Message().isEmpty()) << plot.Message().toStdString();
    ASSERT_TRUE(WaitFor([&] { return PageText("typeof marker_curr") == "object"; }));
    EXPECT_TRUE(ContextMenuEntryEnabled(&window, "Export Track..."));
    EXPECT_TRUE(ContextMenuEntryEnabled(&Graph(), "Export Track..."));
    ASSERT_TRUE(WaitForPaint(&Graph()));
    Shoot("chart-with-gps.png");

    // The movie after it has no GPS.
    ASSERT_TRUE(WaitFor([&] { return window.PlayList().GetCurrentIndex() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return program->Player().IsPlaying(); }));
    // The map's place says so: the page's own text, no map, no car.
    EXPECT_TRUE(WaitFor([&] {
        return PageText(QString("(function(){ var e = document.getElementById('%1');"
                                " return e ? e.textContent : ''; })()")
                            .arg(kNoTrackElementId)) == kNoTrackText;
    }));
    EXPECT_EQ(PageText("typeof marker_curr"), "undefined");
    EXPECT_EQ(Evaluate(Browser(), "document.querySelectorAll('.leaflet-container, path').length").toInt(), 0);

    // The chart says so too, in place of axes.
    ASSERT_TRUE(WaitFor([&] { return plot.GetTrip() && plot.GetTrip()->clips.front().path == plain; }));
    EXPECT_EQ(plot.Message(), kNoTrackText);
    EXPECT_FALSE(std::isfinite(plot.CursorTime()));
    ASSERT_TRUE(WaitForPaint(&Graph()));
    const QImage picture = plot.grab().toImage();
    const QColor ground = window.palette().color(QPalette::Window);
    // Where the speed's labels and the times stood, only the ground shows.
    const double ratio = picture.devicePixelRatio();
    for (const QRect& margin :
         {QRect(0, 0, plot.PlotRect().left(), plot.height()),
          QRect(0, plot.PlotRect().bottom() + 2, plot.width(), plot.height() - plot.PlotRect().bottom() - 2)})
        for (int y = margin.top(); y <= margin.bottom(); y += 2)
            for (int x = margin.left(); x <= margin.right(); x += 2)
                ASSERT_EQ(picture.pixelColor(int(x * ratio), int(y * ratio)), ground) << x << "," << y;
    // And there is nothing to export: neither menu offers it.
    EXPECT_FALSE(ContextMenuEntryEnabled(&window, "Export Track..."));
    EXPECT_FALSE(ContextMenuEntryEnabled(&Graph(), "Export Track..."));
    Shoot("chart-without-gps.png");
}

// The chart beside the window wears the window's colours, not the toolkit's light grey.
TEST_F(NoGpsWindowTest, TheChartWearsTheWindowsDarkScheme) {
    ASSERT_TRUE(ShowWindow(program->Window()));
    QTest::keyClick(&program->Window(), Qt::Key_G);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph()));
    ASSERT_TRUE(WaitForPaint(&Graph()));
    const QColor ground = program->Window().palette().color(QPalette::Window);
    ASSERT_LT(ground.lightness(), 64) << "the skin's window is dark";
    const QImage chart = Graph().grab().toImage();
    const double ratio = chart.devicePixelRatio();
    // The window's edge beside its controls, and a corner of the plot.
    EXPECT_EQ(chart.pixelColor(int(2 * ratio), int(2 * ratio)), ground);
    const QPoint corner = Graph().Plot().mapTo(&Graph(), QPoint(2, 2));
    EXPECT_EQ(chart.pixelColor(int(corner.x() * ratio), int(corner.y() * ratio)), ground);
    // The limit's box is no bright field beside it: most of it is dark.
    const QImage box = Graph().LimitBox().grab().toImage();
    std::vector<int> lightness;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            lightness.push_back(box.pixelColor(x, y).lightness());
    std::nth_element(lightness.begin(), lightness.begin() + lightness.size() / 2, lightness.end());
    EXPECT_LT(lightness[lightness.size() / 2], 96);
    Shoot("chart-before-any-movie.png");
}

} // namespace
