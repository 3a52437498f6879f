// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rovana program itself: started, found on the X server as a desktop would find it,
// and closed by the close request a window manager sends, or by a quit signal. Whatever
// the state of its skin folder, the window opens and the program ends with status 0.
#include "tests/app/X11Client.h"
#include "tests/app/window/DemoCard.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace fs = std::filesystem;

namespace {

struct SkinCase {
    const char* name;
    void (*prepare)(const fs::path& programFolder);
};

void CopySkin(const fs::path& folder) {
    fs::copy(fs::path(ROVANA_BIN_DIR) / "Skin", folder / "Skin", fs::copy_options::recursive);
}

const SkinCase kCases[] = {
    {"the skin as built", [](const fs::path& f) { CopySkin(f); }},
    {"no Skin folder", [](const fs::path&) {}},
    {"binary garbage",
     [](const fs::path& f) {
         CopySkin(f);
         std::string garbage;
         for (int i = 0; i < 4096; ++i)
             garbage += char((i * 7919) & 0xFF);
         std::ofstream(f / "Skin/skin.smf", std::ios::binary) << garbage;
     }},
    {"an empty skin",
     [](const fs::path& f) {
         CopySkin(f);
         std::ofstream(f / "Skin/skin.smf", std::ios::trunc);
     }},
    {"a folder named skin.smf",
     [](const fs::path& f) {
         CopySkin(f);
         fs::remove(f / "Skin/skin.smf");
         fs::create_directory(f / "Skin/skin.smf");
     }},
    {"a FIFO named skin.smf",
     [](const fs::path& f) {
         CopySkin(f);
         fs::remove(f / "Skin/skin.smf");
         mkfifo((f / "Skin/skin.smf").c_str(), 0600);
     }},
    {"no start page and no marker",
     [](const fs::path& f) {
         CopySkin(f);
         fs::remove(f / "Skin/LOGO.html");
         fs::remove(f / "Skin/position.png");
     }},
};

// Polls found() while the program runs, for up to a minute; its last answer. What the
// program says meanwhile is read, so that it never waits on a full pipe.
template <typename Found> auto WaitUntil(QProcess& program, Found found) {
    QDeadlineTimer deadline(60000);
    auto result = found();
    while (!result && !deadline.hasExpired() && program.state() == QProcess::Running) {
        if (!program.waitForReadyRead(50))
            QThread::msleep(50);
        result = found();
    }
    return result;
}

// Starts the program at programFolder on card, with home as its user's home folder and no
// cache folder of the desktop's choosing; false when it did not start.
bool StartWithHome(QProcess& rovana, const fs::path& programFolder, const fs::path& home,
                   const std::string& card) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home.string()));
    environment.remove("XDG_CACHE_HOME");
    rovana.setProcessEnvironment(environment);
    rovana.setProcessChannelMode(QProcess::ForwardedChannels);
    rovana.start(QString::fromStdString((programFolder / "rovana").string()), {QString::fromStdString(card)});
    return rovana.waitForStarted();
}

class AppProcessTest : public ::testing::TestWithParam<SkinCase> {};

TEST_P(AppProcessTest, OpensItsWindowAndEndsWithStatusZeroWhenClosed) {
    TempDir folder;
    fs::copy_file(fs::path(ROVANA_BIN_DIR) / "rovana", folder.path() / "rovana");
    GetParam().prepare(folder.path());

    QProcess rovana;
    rovana.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    rovana.setProcessChannelMode(QProcess::ForwardedChannels);
    rovana.start(QString::fromStdString((folder.path() / "rovana").string()), {});
    ASSERT_TRUE(rovana.waitForStarted());

    X11Client x;
    ASSERT_TRUE(x.IsConnected());
    const unsigned window = WaitUntil(rovana, [&] { return x.FindWindowByClass("rovana"); });
    ASSERT_NE(window, 0u) << "no window";

    ASSERT_TRUE(x.RequestClose(window));
    ASSERT_TRUE(rovana.waitForFinished(30000));
    EXPECT_EQ(rovana.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rovana.exitCode(), 0);
}

// Installed for all users, the program's folder is not the user's to write: the map page of
// the playing movie lies in the user's cache folder instead, reaches the program's skin
// through a link there, and goes when the window closes.
TEST(InstalledAppProcessTest, WritesTheMapPageInTheUsersCacheFolder) {
    TempDir dir;
    const fs::path program = dir.path() / "lib" / "rovana";
    fs::create_directories(program);
    fs::copy_file(fs::path(ROVANA_BIN_DIR) / "rovana", program / "rovana");
    CopySkin(program);
    const std::string card = MakeDemoCard(dir, 2);
    ASSERT_FALSE(card.empty());
    ReadOnlyFolder installed(program, true);
    ASSERT_TRUE(installed.ready());

    QProcess rovana;
    ASSERT_TRUE(StartWithHome(rovana, program, dir.path() / "home", card));

    const fs::path cache = dir.path() / "home" / ".cache" / "rovana";
    QDeadlineTimer deadline(60000);
    while (!fs::exists(cache / "Google-earth.html") && !deadline.hasExpired() &&
           rovana.state() == QProcess::Running)
        QThread::msleep(50);
    EXPECT_TRUE(fs::exists(cache / "Google-earth.html"));
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(cache / "Skin", ec), program / "Skin");

    X11Client x;
    ASSERT_TRUE(x.IsConnected());
    const unsigned window = x.FindWindowByClass("rovana");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(x.RequestClose(window));
    ASSERT_TRUE(rovana.waitForFinished(30000));
    EXPECT_EQ(rovana.exitCode(), 0);
    EXPECT_FALSE(fs::exists(cache / "Google-earth.html"));
}

// Ended by a signal (a desktop's logout, `kill`, Ctrl+C in the terminal), the player closes
// as when its window is closed: status 0, and the map page of the playing movie is gone.
TEST(SignalledAppProcessTest, QuitSignalsCloseThePlayerAsItsWindowCloses) {
    TempDir dir;
    const std::string card = MakeDemoCard(dir, 2);
    ASSERT_FALSE(card.empty());
    const fs::path program = dir.path() / "program";
    fs::create_directories(program);
    fs::copy_file(fs::path(ROVANA_BIN_DIR) / "rovana", program / "rovana");
    CopySkin(program);
    const fs::path page = program / "Google-earth.html";

    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        QProcess rovana;
        ASSERT_TRUE(StartWithHome(rovana, program, dir.path() / "home", card));

        X11Client x;
        ASSERT_TRUE(x.IsConnected());
        ASSERT_NE(WaitUntil(rovana, [&] { return x.FindWindowByClass("rovana"); }), 0u) << "no window";
        ASSERT_TRUE(WaitUntil(rovana, [&] { return fs::exists(page); })) << "no map page";

        ASSERT_EQ(::kill(static_cast<pid_t>(rovana.processId()), signal), 0);
        ASSERT_TRUE(rovana.waitForFinished(30000));
        EXPECT_EQ(rovana.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(rovana.exitCode(), 0);
        EXPECT_FALSE(fs::exists(page));
    }
}

// A start on a camera's card says nothing on the terminal but real problems: none of the
// browser engine's start-up report, none of Rovana's informational lines; --verbose adds
// those of Rovana. On a machine without a sound device (no sound server reachable here),
// looking for one prints nothing: the plain start prints no line at all.
TEST(QuietAppProcessTest, AStartOnACardPrintsNoEngineReport) {
    TempDir dir;
    const std::string card = MakeDemoCard(dir, 2);
    ASSERT_FALSE(card.empty());
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "plain");
        QProcess rovana;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString((dir.path() / "home").string()));
        environment.remove("XDG_CACHE_HOME");
        environment.remove("QT_LOGGING_RULES");
        environment.remove("PULSE_SERVER");
        rovana.setProcessEnvironment(environment);
        QStringList arguments{QString::fromStdString(card)};
        if (verbose)
            arguments.prepend("--verbose");
        rovana.start(QString::fromLatin1(ROVANA_BIN_DIR "/rovana"), arguments);
        ASSERT_TRUE(rovana.waitForStarted());

        // Up and playing: the map page of the first movie is written (beside the program
        // when its folder may be written, as here, else in the user's cache folder).
        const fs::path pages[] = {fs::path(ROVANA_BIN_DIR) / "Google-earth.html",
                                  dir.path() / "home" / ".cache" / "rovana" / "Google-earth.html"};
        const auto pageWritten = [&] { return fs::exists(pages[0]) || fs::exists(pages[1]); };
        X11Client x;
        ASSERT_TRUE(x.IsConnected());
        const unsigned window = WaitUntil(rovana, [&] { return x.FindWindowByClass("rovana"); });
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntil(rovana, pageWritten));
        ASSERT_TRUE(x.RequestClose(window));
        ASSERT_TRUE(rovana.waitForFinished(30000));
        EXPECT_EQ(rovana.exitCode(), 0);

        const QString said = QString::fromLocal8Bit(rovana.readAllStandardError());
        EXPECT_TRUE(rovana.readAllStandardOutput().isEmpty());
        for (const char* report : {"qt.webenginecontext", "Init Parameters", "GL Type",
                                   "browser-subprocess-path", "Sandboxing disabled"})
            EXPECT_FALSE(said.contains(QLatin1String(report))) << report << " in:\n" << said.toStdString();
        EXPECT_EQ(said.contains(QLatin1String("rovana.map.online: map tiles are kept in")), verbose)
            << said.toStdString();
        if (!verbose) {
            EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, AppProcessTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
