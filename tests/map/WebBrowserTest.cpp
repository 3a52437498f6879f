// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/ScriptCall.h"
#include "map/TrackPosition.h"
#include "map/WebBrowser2.h"
#include "tests/map/BrowserFixture.h"
#include "tests/map/HeldScripts.h"
#include "tests/map/TrackOfFixes.h"

#include <QTest>

#include <gtest/gtest.h>
#include <map>
#include <optional>

CHeldScripts& HeldScripts();

namespace {

class WebBrowser : public BrowserFixture {
protected:
    void TearDown() override { HeldScripts().Release(); }

    bool LoadBridgePage() { return LoadAndWait(ROVANA_BRIDGE_PAGE); }

    QString CarTitle() { return Eval("marker_curr.getTitle()").toString(); }
};

TEST_F(WebBrowser, CallResults) {
    ASSERT_TRUE(LoadBridgePage());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool called;
        std::optional<QVariant> result; // unset: any value
    };
    const Case cases[] = {
        {"noSuchFunction", {}, false, QVariant()},
        {"document", {}, false, QVariant()}, // a global that is no function
        {"thrower", {}, true, QVariant()},
        {"nothing", {}, true, QVariant()},
        {"echo", {"plain"}, true, QString("plain")},
        {"argTypes", {"1", "2"}, true, QString("string,string,2")},
        {"argTypes", {}, true, QString("undefined,undefined,0")},
        // The dialogs of a silent browser answer at once: confirm says no.
        {"askUser", {}, true, false},
        // Values without a plain form still count as a call made.
        {"node", {}, true, QVariantMap()},
        {"fn", {}, true, QVariant()},
        {"cyclic", {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        QVariant result = "stale";
        EXPECT_EQ(CallScriptFunction(c.name, c.args, &result, m_browser), c.called) << c.name;
        if (c.result) {
            EXPECT_EQ(result, *c.result) << c.name << " gave " << result.typeName();
        }
    }
    EXPECT_EQ(Call("callLog"), "thrower nothing echo askUser");
}

// No argument can end its string literal or the page's script: each arrives as the text sent.
TEST_F(WebBrowser, ArgumentsArriveAsTheSameText) {
    ASSERT_TRUE(LoadBridgePage());
    const std::string texts[] = {
        "\"); window.hacked = 1; (\"",
        "'); window.hacked = 1; ('",
        "\\\\\\\"\\'\\\\",
        "</script><script>window.hacked = 1</script>",
        "line\nfeed\r\ttab\x01\x7f",
        "\xE2\x80\xA8 \xE2\x80\xA9 \xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x9A\x97",
        "${window.hacked = 1}`",
        "",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(Call("echo", {text}).toStdString(), text);
    const std::string nul("a\0b", 3);
    EXPECT_EQ(Call("echo", {nul}).toStdString(), nul);
    QVariant hacked;
    EXPECT_FALSE(CallScriptFunction("\"];window.hacked=1;//", &hacked, m_browser));
    ASSERT_TRUE(CallScriptFunction("eval", "typeof window.hacked", &hacked, m_browser));
    EXPECT_EQ(hacked.toString(), "undefined");
}

// While the page loads (a script of it held back) no call is made, even to a function
// that the page has already defined.
TEST_F(WebBrowser, NoCallWhileLoading) {
    HeldScripts().Hold();
    const int before = HeldScripts().Requests();
    m_browser.Navigate(ROVANA_BRIDGE_PAGE);
    EXPECT_FALSE(CallScriptFunction("nothing", nullptr, m_browser));
    ASSERT_TRUE(WaitUntil([&] { return HeldScripts().Requests() > before; }));
    EXPECT_EQ(m_browser.GetReadyState(), CWebBrowser2::kLoading);
    EXPECT_FALSE(CallScriptFunction("nothing", nullptr, m_browser));

    HeldScripts().Release();
    ASSERT_TRUE(WaitUntil([&] { return m_browser.GetReadyState() == CWebBrowser2::kComplete; }));
    EXPECT_EQ(Call("callLog"), "");
}

// A page that does not answer in time gives no result and no claim that the call was made;
// its late answer is dropped, and the next call works.
TEST_F(WebBrowser, SlowAnswerTimesOut) {
    ASSERT_TRUE(LoadBridgePage());
    CScriptObject script;
    ASSERT_TRUE(GetScriptObject(m_browser, script));
    QVariant result = "stale";
    HeldScripts().Hold(); // the page stays busy until its request is answered
    const int before = HeldScripts().Requests();
    EXPECT_EQ(script.Invoke("busy", {}, &result, 50), CScriptObject::CallResult::kNoAnswer);
    EXPECT_FALSE(result.isValid());
    ASSERT_TRUE(WaitUntil([&] { return HeldScripts().Requests() > before; }));
    HeldScripts().Release();
    EXPECT_EQ(Call("echo", {"after"}), "after");
    EXPECT_EQ(Call("callLog"), "busy echo");

    // A script object stays with the document it was taken from.
    ASSERT_TRUE(LoadBridgePage());
    EXPECT_FALSE(script.IsValid());
    EXPECT_EQ(script.Invoke("echo", {"x"}, &result), CScriptObject::CallResult::kNoFunction);
}

TEST_F(WebBrowser, ReadyStateFollowsTheLatestNavigation) {
    EXPECT_EQ(m_browser.GetReadyState(), CWebBrowser2::kUninitialized);
    EXPECT_EQ(m_browser.GetDocument(), nullptr);
    EXPECT_FALSE(CallScriptFunction("echo", "x", nullptr, m_browser));

    // A load replaced by another before it finished: only the second page counts.
    m_browser.Navigate("about:blank");
    ASSERT_TRUE(LoadBridgePage());
    EXPECT_EQ(Call("echo", {"second"}), "second");

    ASSERT_TRUE(LoadAndWait("about:blank"));
    EXPECT_FALSE(CallScriptFunction("echo", "x", nullptr, m_browser));

    // A missing file leaves an empty document, silently: nothing to call.
    ASSERT_TRUE(LoadAndWait(PathOf("missing.html")));
    EXPECT_FALSE(CallScriptFunction("echo", "x", nullptr, m_browser));

    ASSERT_TRUE(LoadAndWait(GetStartPagePath()));
    EXPECT_TRUE(m_browser.GetSilent());
}

// The track position update drives the real browser: mode 0 loads the track's page, later
// ticks move the car; a tick before the page is ready changes nothing.
TEST_F(WebBrowser, TrackPositionDrivesTheMap) {
    struct Readouts final : IReadoutPort {
        void ShowAngle(int which, const std::string& text) override { angles[which] = text; }
        void ShowDigit(int place, int digit) override { digits[place] = digit; }
        std::map<int, std::string> angles;
        std::map<int, int> digits;
    } readouts;
    const CGpsTrack track = TrackOfFixes({{0, 0}, {22.5, 114.0}, {22.6, 114.1}, {22.7, 114.2}});
    std::int64_t position = 0;
    CTrackPosition display(track, {[&] { return position; }, [] { return std::int64_t(4000); }}, readouts,
                           m_browser, PathOf("Google-earth.html"));

    display.ShowTrackPosition(0);
    EXPECT_EQ(m_browser.GetReadyState(), CWebBrowser2::kLoading);
    position = 1000;
    display.ShowTrackPosition(1); // too early: no page to call yet
    ASSERT_TRUE(WaitUntil([&] { return m_browser.GetReadyState() == CWebBrowser2::kComplete; }));
    EXPECT_EQ(CarTitle(), "Car");

    position = 2500;
    display.ShowTrackPosition(1);
    EXPECT_EQ(CarTitle(), "(22.600000 , 114.100000)");
    position = 4000; // the end of the movie: the car stays on the track's last fix
    display.ShowTrackPosition(1);
    EXPECT_EQ(CarTitle(), "(22.700000 , 114.200000)");
    EXPECT_EQ(readouts.angles[1], "0\u00B0");
    EXPECT_EQ(readouts.digits[0], 0);
}

} // namespace
