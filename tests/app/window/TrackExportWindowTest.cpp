// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Export Track..." of the Track Chart on the real window: the trip of the demo card's three
// clips written through the save dialog, and an existing file replaced only when the user
// agrees.
#include "app/PlayerAssembly.h"
#include "app/playback/StartupMovies.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/RovanaDlg.h"
#include "res/ControlIds.h"
#include "tests/app/window/DemoTrip.h"
#include "tests/app/window/ModalScript.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"

#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

ModalScript::Step TypeName(const fs::path& path) {
    return [path](QWidget* dialog) { TypeFileName(dialog, QString::fromStdString(path.string())); };
}

// Answers the "replace it?" prompt.
ModalScript::Step Answer(QMessageBox::StandardButton answer, int& prompts) {
    return [answer, &prompts](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return CancelDialog(dialog);
        ++prompts;
        PressButton(box, answer);
    };
}

class TrackExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenDemoTrip(dialog, dir, settings));
        QTest::keyClick(&dialog, Qt::Key_G);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.TrackGraph()));
    }
    // From the chart's context menu, or from the one of the window given.
    void Export(std::deque<ModalScript::Step> steps, QWidget* from = nullptr) {
        ModalScript script(std::move(steps));
        ChooseFromContextMenu(from ? from : &dialog.TrackGraph(), QPoint(100, 100), "Export Track...");
        EXPECT_TRUE(script.done());
    }

    TempDir dir, settings, out;
    CPlayerAssembly program;
    CRovanaDlg& dialog = program.Window();
};

TEST_F(TrackExportTest, WritesOneSegmentPerClipInTheFormatOfTheName) {
    const fs::path gpx = out.path() / "drive.gpx";
    Export({TypeName(gpx)});
    const std::string text = ReadText(gpx);
    EXPECT_EQ(Count(text, "<trkseg"), 3) << text.substr(0, 400);
    EXPECT_EQ(Count(text, "<trkpt"), 3 * 4); // a fix a second, none repeated at the cuts

    // An independent reader sees the same fixes.
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    if (!gpsbabel.isEmpty()) {
        QProcess reader;
        reader.start(gpsbabel, {"-t", "-i", "gpx", "-f", QString::fromStdString(gpx.string()), "-o", "unicsv",
                                "-F", "-"});
        ASSERT_TRUE(reader.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed().split('\n').size(), 1 + 12);
    }

    const fs::path geojson = out.path() / "drive.geojson";
    Export({TypeName(geojson)});
    EXPECT_EQ(ReadText(geojson).substr(0, 1), "{");

    // The player window's own context menu exports the same drive.
    const fs::path kml = out.path() / "drive.kml";
    Export({TypeName(kml)}, &dialog);
    EXPECT_EQ(Count(ReadText(kml), "<LineString>"), 3);
}

TEST_F(TrackExportTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    const fs::path old = out.path() / "old.gpx";
    std::ofstream(old) << "kept";
    int prompts = 0;
    Export({TypeName(old), Answer(QMessageBox::No, prompts), [](QWidget* d) { CancelDialog(d); }});
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(ReadText(old), "kept");

    Export({TypeName(old), Answer(QMessageBox::Yes, prompts)});
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(Count(ReadText(old), "<trkseg"), 3);
}

} // namespace
