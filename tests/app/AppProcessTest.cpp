// The rovana program itself: started, found on the X server as a desktop would find it,
// and closed by the close request a window manager sends. Whatever the state of its skin
// folder, the window opens and the program ends with status 0.
#include "tests/app/X11Client.h"
#include "tests/app/window/DemoCard.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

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
    unsigned window = 0;
    QDeadlineTimer deadline(60000);
    while (!(window = x.FindWindowByClass("rovana")) && !deadline.hasExpired() &&
           rovana.state() == QProcess::Running)
        QThread::msleep(50);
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString((dir.path() / "home").string()));
    environment.remove("XDG_CACHE_HOME");
    rovana.setProcessEnvironment(environment);
    rovana.setProcessChannelMode(QProcess::ForwardedChannels);
    rovana.start(QString::fromStdString((program / "rovana").string()), {QString::fromStdString(card)});
    ASSERT_TRUE(rovana.waitForStarted());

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

INSTANTIATE_TEST_SUITE_P(Skins, AppProcessTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
