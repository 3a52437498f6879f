// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/TrackPosition.h"

#include "map/MapZoomControls.h"
#include "map/NoTrackPage.h"
#include "tests/map/TrackOfFixes.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

// What the readouts and the zoom label show: "angle1", "angle2", "digit0" (units) ...
// "digit5", "zoom".
struct FakeControls final : IReadoutPort, IZoomPort {
    void ShowAngle(int which, const std::string& text) override {
        texts["angle" + std::to_string(which)] = text;
    }
    void ShowDigit(int place, int digit) override {
        texts["digit" + std::to_string(place)] = std::to_string(digit);
    }
    void ShowZoomLevel(int level) override { texts["zoom"] = std::to_string(level); }
    ZoomRange SpinRange() override { return range; }
    std::map<std::string, std::string> texts;
    ZoomRange range;
};

// Records what the track display asks of the browser.
struct FakeBrowser final : IBrowserPort {
    void Navigate(const std::string& address) override { log.push_back("navigate " + address); }
    bool CallScriptFunction(const std::string& name, const std::vector<std::string>& args) override {
        std::string line = name;
        for (const std::string& arg : args)
            line += " " + arg;
        log.push_back(line);
        return true;
    }
    std::vector<std::string> log;
};

CGpsTrack MakeTrack(int count) {
    return TrackAlongLine(count, 22.5, 114.0, 0.001, 0.001);
}

class TrackPosition : public ::testing::Test {
protected:
    TrackPosition() : m_dir(m_temp.path().string()), m_page(m_dir + "/Google-earth.html") {}

    CTrackPosition Display(const CGpsTrack& track, std::string page = {}) {
        return CTrackPosition(track, {[this] { return m_position; }, [this] { return m_duration; }},
                              m_controls, m_browser, page.empty() ? m_page : page);
    }

    TempDir m_temp;
    std::string m_dir, m_page;
    std::int64_t m_position = 0, m_duration = 60000;
    FakeControls m_controls;
    FakeBrowser m_browser;
};

TEST_F(TrackPosition, TickMovesTheCarToTheRecordOfThePlayPosition) {
    CGpsTrack track = MakeTrack(100);
    track.records[0].latitude = track.records[0].longitude = 0; // before the first fix
    CTrackPosition display = Display(track);
    struct Case {
        std::int64_t position, duration;
        const char* call; // nullptr: the car is not moved
    };
    const Case cases[] = {
        {30000, 60000, "moveTo 22.550000 114.050000"},
        {59999, 60000, "moveTo 22.599000 114.099000"},
        {60000, 60000, "moveTo 22.599000 114.099000"}, // the end stays on the last fix
        {100, 60000, nullptr},                         // record 0 has no position yet
        {30000, 0, nullptr},                           // no duration: record 0
    };
    for (const Case& c : cases) {
        m_browser.log.clear();
        m_position = c.position;
        m_duration = c.duration;
        display.ShowTrackPosition(1);
        EXPECT_EQ(m_browser.log, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.position << " of " << c.duration;
    }
    // The log carries no angles or readout: every tick shows zeros.
    EXPECT_EQ(m_controls.texts.size(), 8u);
    EXPECT_EQ(m_controls.texts["angle1"], "0\u00B0");
    EXPECT_EQ(m_controls.texts["angle2"], "0\u00B0");
    for (int place = 0; place < kReadoutDigits; ++place)
        EXPECT_EQ(m_controls.texts["digit" + std::to_string(place)], "0") << place;
}

TEST_F(TrackPosition, ReadoutsOfTheSelectedRecord) {
    CGpsTrack track = MakeTrack(2);
    track.records[1].angle1 = 12.9;
    track.records[1].angle2 = 60;
    track.records[1].readout = 1234567;
    track.negativeAngle2 = 1;
    m_position = 45000;
    Display(track).ShowTrackPosition(1);
    const std::map<std::string, std::string> expected = {
        {"angle1", "12\u00B0"}, {"angle2", "-60\u00B0"}, {"digit5", "2"}, {"digit4", "3"},
        {"digit3", "4"},        {"digit2", "5"},         {"digit1", "6"}, {"digit0", "7"}};
    EXPECT_EQ(m_controls.texts, expected);

    Display(track).ShowReadout(42);
    std::string digits;
    for (int place = kReadoutDigits - 1; place >= 0; --place)
        digits += m_controls.texts["digit" + std::to_string(place)];
    EXPECT_EQ(digits, "000042");
}

TEST_F(TrackPosition, OpeningWritesThePageAndLoadsIt) {
    const CGpsTrack track = MakeTrack(3);
    Display(track).ShowTrackPosition(0);
    EXPECT_EQ(m_browser.log, std::vector<std::string>{"navigate " + m_page});
    EXPECT_NE(ReadFileBytes(m_page).find("new google.maps.LatLng(22.502000,114.002000)"), std::string::npos);
    EXPECT_EQ(m_controls.texts["angle1"], "0\u00B0");
}

TEST_F(TrackPosition, PageThatCannotBeWrittenIsNotLoaded) {
    const CGpsTrack track = MakeTrack(3);
    Display(track, m_dir + "/no-such-folder/Google-earth.html").ShowTrackPosition(0);
    EXPECT_TRUE(m_browser.log.empty());
    EXPECT_EQ(m_controls.texts.size(), 8u); // the readouts still follow the record
}

// Movies opened one after another over the same track, as the player loads each one's:
// a movie without GPS leaves nothing of the movie before on show. The page says it has no
// GPS, the readouts go to 0, and its ticks change nothing.
TEST_F(TrackPosition, AMovieWithoutGpsShowsTheNoTrackPageNotThePreviousTrack) {
    CGpsTrack track;
    CTrackPosition display = Display(track);
    struct Step {
        int fixes; // of the movie's track; 0: the movie has no GPS; below 0: records at 0, 0
        int mode;  // 0: the movie was just opened; 1: a tick
        std::vector<std::string> browser;
        const char* page;         // what the page file holds afterwards
        const char* readoutUnits; // the readout's units digit afterwards
    };
    const std::string navigate = "navigate " + m_page;
    const Step steps[] = {
        {0, 0, {navigate}, kNoTrackText, "0"}, // the first movie already
        {0, 1, {}, kNoTrackText, "0"},
        {3, 0, {navigate}, "new google.maps.LatLng(22.502000,114.002000)", "7"},
        {3, 1, {"moveTo 22.500000 114.000000"}, "new google.maps.LatLng(22.502000,114.002000)", "7"},
        {0, 0, {navigate}, kNoTrackText, "0"}, // the next movie has none
        {0, 1, {}, kNoTrackText, "0"},
        {0, 0, {navigate}, kNoTrackText, "0"},  // nor the one after it
        {-3, 0, {navigate}, kNoTrackText, "0"}, // a log of three lines without a fix
        {-3, 1, {}, kNoTrackText, "0"},
        {3, 0, {navigate}, "new google.maps.LatLng(22.502000,114.002000)", "7"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        track = step.fixes > 0   ? MakeTrack(step.fixes)
                : step.fixes < 0 ? TrackAlongLine(-step.fixes, 0, 0, 0, 0)
                                 : CGpsTrack{};
        for (int r = 0; r < step.fixes; ++r)
            track.records[r].readout = 4567;
        m_browser.log.clear();
        display.ShowTrackPosition(step.mode);
        EXPECT_EQ(m_browser.log, step.browser) << "step " << i;
        const std::string page = ReadFileBytes(m_page);
        EXPECT_NE(page.find(step.page), std::string::npos) << "step " << i;
        // The page of a movie without GPS holds no position and no car.
        EXPECT_EQ(page.find("LatLng") == std::string::npos, step.fixes <= 0) << "step " << i;
        EXPECT_EQ(page.find(std::string("id=\"") + kNoTrackElementId + "\"") != std::string::npos,
                  step.fixes <= 0)
            << "step " << i;
        EXPECT_EQ(m_controls.texts["digit0"], step.readoutUnits) << "step " << i;
        EXPECT_EQ(m_controls.texts["digit1"], step.fixes > 0 ? "6" : "0") << "step " << i;
        EXPECT_EQ(m_controls.texts["angle1"], "0\u00B0") << "step " << i;
    }
}

// Where the page cannot be written the browser is emptied: the previous movie's map must
// not stay under a movie without GPS.
TEST_F(TrackPosition, AMovieWithoutGpsBlanksTheMapWhereNoPageCanBeWritten) {
    CGpsTrack track = MakeTrack(3);
    const std::string page = m_dir + "/no-such-folder/Google-earth.html";
    CTrackPosition display = Display(track, page);
    track = CGpsTrack{};
    display.ShowTrackPosition(0);
    EXPECT_EQ(m_browser.log, std::vector<std::string>{"navigate about:blank"});
    EXPECT_FALSE(std::filesystem::exists(page));
}

// The zoom controls show their own value and nothing more: the slider's position goes to
// the label, a step of the spin is let through, and the map beside them opens at zoom 16
// whatever they say.
TEST_F(TrackPosition, ZoomControlsNeverReachTheMap) {
    const CGpsTrack track = MakeTrack(3);
    CTrackPosition display = Display(track);
    for (int position : {0, 20, 3}) {
        EXPECT_EQ(OnZoomSliderChanged(position, m_controls), 0);
        EXPECT_EQ(m_controls.texts["zoom"], std::to_string(position));
    }
    for (int delta : {+1, -1})
        EXPECT_EQ(OnZoomSpinDelta(delta, m_controls), 0) << "a result of 0 lets the spin move";
    EXPECT_NE(OnZoomSpinDelta(0, m_controls), 0) << "no step of the arrows";
    EXPECT_NE(OnZoomSpinDelta(5, m_controls), 0) << "no step of the arrows";
    m_controls.range = {7, 7};
    EXPECT_NE(OnZoomSpinDelta(1, m_controls), 0) << "a range without room";
    EXPECT_EQ(m_controls.texts.size(), 1u);
    EXPECT_TRUE(m_browser.log.empty());

    display.ShowTrackPosition(0);
    EXPECT_EQ(m_browser.log, std::vector<std::string>{"navigate " + m_page});
    EXPECT_NE(ReadFileBytes(m_page).find("zoom: 16,"), std::string::npos);
    EXPECT_EQ(m_controls.texts["zoom"], "3");
}

} // namespace
