// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/ScriptCall.h"
#include "map/WebBrowser2.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <gtest/gtest.h>
#include <string>
#include <vector>

inline constexpr int kLoadTimeoutMs = 15000;

// A shown browser of the map's size, silent as the player keeps it, and a folder for pages.
class BrowserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_browser.resize(320, 350);
        m_browser.SetSilent(true);
        m_browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_browser));
    }

    std::string PathOf(const char* name) const {
        return m_dir.filePath(QString::fromLatin1(name)).toStdString();
    }

    bool LoadAndWait(const std::string& address) {
        m_browser.Navigate(address);
        return WaitUntil([&] { return m_browser.GetReadyState() == CWebBrowser2::kComplete; });
    }

    // Runs the event loop until done() holds, at most timeoutMs. Unlike QTest::qWaitFor it
    // never sleeps between rounds: the page's requests are answered on this thread.
    template <typename Done> bool WaitUntil(Done done, int timeoutMs = kLoadTimeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            QObject::connect(&m_browser, &CWebBrowser2::readyStateChanged, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    QString Call(const std::string& name, const std::vector<std::string>& args = {}) {
        QVariant result;
        EXPECT_TRUE(CallScriptFunction(name, args, &result, m_browser)) << name;
        return result.toString();
    }

    // The value of a script expression in the page's global scope.
    QVariant Eval(const std::string& expression) {
        QVariant result;
        EXPECT_TRUE(CallScriptFunction("eval", expression, &result, m_browser)) << expression;
        return result;
    }

    QTemporaryDir m_dir;
    CWebBrowser2 m_browser;
};
