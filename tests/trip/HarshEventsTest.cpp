// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Harsh braking, speeding up and impacts found in a drive: from the G-sensor's readings
// along the axis the drive's own speed tells, else from the speed alone.
#include "trip/HarshEvents.h"

#include "gps/mp4/Gps0Track.h"
#include "tests/gps/Mp4Fixture.h"
#include "tests/trip/SensorTrips.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace {

// A drive of three one-minute clips at 32..48 km/h, the speed swinging every 20 s, with a
// harsh speeding up at 30 s, a braking at 80 s (15 km/h a second for two seconds) and an
// impact at 150 s. The camera's x axis points back (as it does mounted upside down), y
// across, z down with gravity on it; the sensor reads what the speed's changes say.
double DriveSpeed(double t) {
    return 40 + 8 * std::sin(2 * std::numbers::pi * t / 20) + (t >= 30 ? 17 : 0) - (t >= 80 ? 15 : 0) -
           (t >= 81 ? 15 : 0);
}

GpsAcceleration DriveReading(double t) {
    const double swing = 8 * 2 * std::numbers::pi / 20 * std::cos(2 * std::numbers::pi * t / 20);
    GpsAcceleration a{float(-swing / kKmhPerSecondPerG), float(0.05 * std::sin(0.7 * t)), 1.0f};
    if (t == 30)
        a.x -= 0.55f; // pushed back into the seat: ahead is -x
    if (t == 80)
        a.x += 0.55f;
    if (t == 81)
        a.x += 0.42f;
    if (t == 150) {
        a.x -= 0.3f;
        a.y += 1.6f;
        a.z += 0.4f;
    }
    return a;
}

Trip ThreeClipDrive() {
    return SensorTrip({SensorFixes(0, 60, DriveSpeed, DriveReading),
                       SensorFixes(60, 120, DriveSpeed, DriveReading),
                       SensorFixes(120, 180, DriveSpeed, DriveReading)});
}

std::string Kinds(const std::vector<HarshEvent>& events) {
    std::string text;
    for (const HarshEvent& e : events)
        text += std::string(text.empty() ? "" : ", ") + HarshKindName(e.kind) + " " +
                std::to_string(int(std::lround(e.seconds)));
    return text;
}

TEST(HarshEvents, TheBrakingAndTheImpactOfAThreeClipDriveLandWhereTheyHappened) {
    const Trip trip = ThreeClipDrive();
    ASSERT_EQ(trip.clips.size(), 3u);
    ASSERT_TRUE(trip.HasAcceleration());
    // The driving axis comes from the speed: x, pointing back.
    EXPECT_TRUE(trip.sensor.forwardFromSpeed);
    EXPECT_EQ(trip.sensor.forwardAxis, 0);
    EXPECT_EQ(trip.sensor.forwardSign, -1);

    const std::vector<HarshEvent> events = FindHarshEvents(trip);
    ASSERT_EQ(events.size(), 3u) << Kinds(events);
    EXPECT_EQ(events[0].kind, HarshKind::kAcceleration);
    EXPECT_NEAR(events[0].seconds, 30, 0.5);
    EXPECT_EQ(events[1].kind, HarshKind::kBraking);
    EXPECT_NEAR(events[1].seconds, 80, 0.5);
    EXPECT_EQ(events[1].clip, 1);
    EXPECT_NEAR(events[1].g, 0.55, 0.1);
    EXPECT_EQ(events[2].kind, HarshKind::kImpact);
    EXPECT_NEAR(events[2].seconds, 150, 0.5);
    EXPECT_EQ(events[2].clip, 2);
    EXPECT_GT(events[2].g, 1.5);
    for (const HarshEvent& e : events)
        EXPECT_FALSE(e.fromSpeed);
}

TEST(HarshEvents, AnImpactBetweenTwoFixesOfAGSensorAtTenReadingsASecondIsFound) {
    // A gps0 log of a fix a second, its gsen box ten readings a second (sixteenths of a g,
    // 1 g down on z): a 0.2 s jolt of 2 g from 12.4 s falls between the fixes of 12 s and 13 s.
    const std::vector<fixture::TruthFix> drive = fixture::SampleDrive(30);
    std::string gps0, gsen;
    for (const fixture::TruthFix& fix : drive)
        gps0 += fixture::Gps0Record(fix);
    for (int k = 0; k < 10 * int(drive.size()); ++k) {
        const bool jolt = k == 124 || k == 125;
        gsen += {char(k % 3 - 1), char(jolt ? 32 : 0), char(16)};
    }
    const Trip trip = SensorTrip({ParseGps0(gps0, gsen)});
    ASSERT_EQ(trip.clips.size(), 1u);
    const std::vector<HarshEvent> events = FindHarshEvents(trip);
    ASSERT_EQ(events.size(), 1u) << Kinds(events);
    EXPECT_EQ(events[0].kind, HarshKind::kImpact);
    EXPECT_NEAR(events[0].seconds, 12.4, 0.5);
}

TEST(HarshEvents, EachThresholdDecidesItsOwnKind) {
    const Trip trip = ThreeClipDrive();
    const struct {
        HarshThresholds thresholds;
        const char* found;
    } cases[] = {
        {{}, "Harsh acceleration 30, Harsh braking 80, Impact 150"},
        {{0.6, 0.4, 1.5}, "Harsh acceleration 30, Impact 150"},
        {{0.4, 0.6, 1.5}, "Harsh braking 80, Impact 150"},
        {{0.4, 0.4, 1.8}, "Harsh acceleration 30, Harsh braking 80"},
        {{0.4, 0.4, 0}, "Harsh acceleration 30, Harsh braking 80"}, // 0: not looked for
        {{0, 0, 0}, ""},
        // Low enough for the speed's steady swings to count, every 20 s (the braking at 80 s cuts
        // the one there short); the impact's neighbours are part of it.
        {{0.6, 0.06, 1.5},
         "Harsh acceleration 0, Harsh acceleration 20, Harsh acceleration 30, Harsh acceleration 40, "
         "Harsh acceleration 60, Harsh acceleration 79, Harsh acceleration 100, Harsh acceleration 120, "
         "Harsh acceleration 140, Impact 150, Harsh acceleration 160, Harsh acceleration 179"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kinds(FindHarshEvents(trip, c.thresholds)), c.found)
            << c.thresholds.brakingG << " " << c.thresholds.accelerationG << " " << c.thresholds.impactG;
}

TEST(HarshEvents, WithoutAG_SensorAFallOfOver12KmhInOneSecondIsABraking) {
    const double nan = NAN;
    const struct {
        const char* name;
        std::vector<double> times, speeds;
        double brakingG;
        const char* found;
    } cases[] = {
        {"13 km/h in a second", {0, 1, 2, 3}, {50, 50, 37, 37}, 0.4, "Harsh braking 2"},
        {"11 km/h in a second", {0, 1, 2, 3}, {50, 50, 39, 39}, 0.4, ""},
        {"8 km/h a second, for three", {0, 1, 2, 3}, {50, 42, 34, 26}, 0.4, ""},
        {"a fall over a lost sky", {0, 1, 6, 7}, {50, 50, 20, 20}, 0.4, ""},
        {"no speed in between", {0, 1, 2, 3}, {50, nan, 30, 30}, 0.4, ""},
        {"twice as hard a threshold", {0, 1, 2, 3}, {50, 50, 37, 37}, 0.8, ""},
        {"a braking over two seconds is one", {0, 1, 2, 3, 4}, {60, 60, 45, 30, 30}, 0.4, "Harsh braking 2"},
        {"braking not looked for", {0, 1, 2, 3}, {50, 50, 20, 20}, 0, ""},
    };
    for (const auto& c : cases) {
        std::vector<GpsFix> fixes;
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            const double t = c.times[i], v = c.speeds[i];
            std::vector<GpsFix> one = SensorFixes(
                t, t + 1, [v](double) { return v; }, nullptr);
            fixes.push_back(one[0]);
        }
        // A speed the source does not give makes the track's speed derived: give it as
        // unknown by hand instead.
        Trip trip = SensorTrip({fixes});
        ASSERT_FALSE(trip.HasAcceleration());
        for (std::size_t i = 0; i < c.speeds.size(); ++i)
            trip.clips[0].speedKmh[i] = c.speeds[i];
        const std::vector<HarshEvent> events = FindHarshEvents(trip, {c.brakingG, 0.4, 1.5});
        EXPECT_EQ(Kinds(events), c.found) << c.name;
        for (const HarshEvent& e : events)
            EXPECT_TRUE(e.fromSpeed) << c.name;
    }
}

TEST(HarshEvents, AClipWithoutReadingsInADriveWithThemGoesByItsSpeed) {
    const auto falls = [](double t) { return t < 70 ? 50.0 : 30.0; };
    const Trip trip =
        SensorTrip({SensorFixes(0, 60, DriveSpeed, DriveReading), SensorFixes(60, 120, falls, nullptr),
                    SensorFixes(120, 180, DriveSpeed, DriveReading)});
    ASSERT_TRUE(trip.HasAcceleration());
    const std::vector<HarshEvent> events = FindHarshEvents(trip);
    EXPECT_EQ(Kinds(events), "Harsh acceleration 30, Harsh braking 70, Impact 150");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[1].fromSpeed);
    EXPECT_FALSE(events[2].fromSpeed);
}

TEST(HarshEvents, ASensorThatReadsNothingButZerosGoesByTheSpeed) {
    const auto falls = [](double t) { return t < 30 ? 50.0 : 30.0; };
    const Trip trip = SensorTrip({SensorFixes(0, 60, falls, [](double) { return GpsAcceleration{}; })});
    ASSERT_TRUE(trip.HasAcceleration());
    EXPECT_FALSE(trip.sensor.known);
    const std::vector<HarshEvent> events = FindHarshEvents(trip);
    EXPECT_EQ(Kinds(events), "Harsh braking 30");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].fromSpeed);
}

TEST(HarshEvents, NAndShiftNGoFiveSecondsBeforeTheNextAndPreviousEvent) {
    std::vector<HarshEvent> events(3);
    events[0].seconds = 3; // its lead-up starts at the trip's start
    events[1].seconds = 40;
    events[2].seconds = 100;
    EXPECT_EQ(EventLeadIn(events[0]), 0);
    EXPECT_EQ(EventLeadIn(events[1]), 35);
    const struct {
        double now;
        int next, previous;
    } cases[] = {
        {-1, 0, -1}, {0, 1, -1},   {20, 1, 0}, {34.8, 2, 0}, // just before the lead-up: as good as there
        {35, 2, 0},  {35.4, 2, 0}, {37, 2, 1}, {95, -1, 1},  {95.6, -1, 1}, {97, -1, 2}, {500, -1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextEvent(events, c.now), c.next) << c.now;
        EXPECT_EQ(PreviousEvent(events, c.now), c.previous) << c.now;
    }
    EXPECT_EQ(NextEvent({}, 0), -1);
    EXPECT_EQ(PreviousEvent({}, 0), -1);
}

} // namespace
