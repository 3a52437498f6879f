// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the video can be shown: the player asks for Qt's X11 platform (XWayland on a Wayland
// desktop) unless the user chose one, and says once when the video will have no picture.
#include "media/gst/GstBackend.h"
#include "media/gst/GstSinks.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Sets an environment variable (or removes it) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~ScopedEnv() { Set(m_old); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            setenv(m_name, value->c_str(), 1);
        else
            unsetenv(m_name);
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(VideoPlatformTest, X11UnlessTheUserChoseOrThereIsNoXDisplay) {
    struct Case {
        std::optional<std::string> platform, display;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {std::nullopt, ":0", "xcb"},                // a Wayland desktop with XWayland, or plain X11
        {"", ":0", "xcb"},                          // set but empty: not a choice
        {"wayland", ":0", "wayland"},               // the user's choice stands
        {"offscreen", ":0", "offscreen"},           //
        {std::nullopt, std::nullopt, std::nullopt}, // no X display to reach: Qt decides
        {std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
        ScopedEnv display("DISPLAY", c.display);
        PrepareVideoPlatform();
        const char* chosen = std::getenv("QT_QPA_PLATFORM");
        const std::optional<std::string> got =
            chosen && *chosen ? std::optional<std::string>(chosen) : std::nullopt;
        EXPECT_EQ(got, c.chosen) << c.platform.value_or("(unset)") << " on " << c.display.value_or("(unset)");
    }
}

// Run in a process of its own on Qt's offscreen platform, where no video window can be made:
// graphs are still made, and the reason is told once on stderr, not once per movie.
TEST(VideoPlatformTest, NoPictureIsToldOnceOnStderr) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    const auto countTellings = [] {
        char path[] = "/tmp/rovana-stderr.XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0)
            std::_Exit(100);
        auto media = CreateGstMediaBackend();
        for (int movie = 0; movie < 3; ++movie) {
            if (!media->CreateSession())
                std::_Exit(101);
        }
        std::fflush(stderr);
        std::ifstream in(path);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        unlink(path);
        int tellings = 0;
        for (std::size_t at = text.find("without a picture"); at != std::string::npos;
             at = text.find("without a picture", at + 1))
            ++tellings;
        std::_Exit(tellings);
    };
    EXPECT_EXIT(countTellings(), ::testing::ExitedWithCode(1), "");
}

} // namespace
