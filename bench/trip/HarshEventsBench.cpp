// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Harsh events of a day's drive: 24 hours of one-minute clips, a fix a second and the
// G-sensor read ten times a second, with a jolt every few minutes.
#include "tests/trip/SensorTrips.h"
#include "trip/HarshEvents.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kClips = 24 * 60;
constexpr int kReadingsPerSecond = 10;

double Speed(double t) {
    return 60 + 20 * std::sin(t / 30);
}

GpsAcceleration Reading(double t) {
    GpsAcceleration a{float(20.0 / 30 * std::cos(t / 30) / kKmhPerSecondPerG), float(0.1 * std::sin(t / 7)),
                      1.0f};
    // A braking every 7 minutes, an impact every 53.
    if (std::fmod(t, 420.0) < 1)
        a.x -= 0.6f;
    if (std::fmod(t, 3180.0) < 0.2)
        a.y += 2.0f;
    return a;
}

// The trip of 1,440 clips with their fixes; each clip's readings then at ten a second.
const Trip& DayTrip() {
    static const Trip trip = [] {
        std::vector<std::vector<GpsFix>> clips;
        for (int c = 0; c < kClips; ++c)
            clips.push_back(SensorFixes(c * 60.0, c * 60.0 + 60, Speed, Reading));
        Trip day = SensorTrip(clips);
        for (TripClip& clip : day.clips) {
            clip.gSeconds.clear();
            clip.gReadings.clear();
            for (int i = 0; i < 60 * kReadingsPerSecond; ++i) {
                const double t = clip.Start() + double(i) / kReadingsPerSecond;
                clip.gSeconds.push_back(t);
                clip.gReadings.push_back(Reading(t));
            }
        }
        return day;
    }();
    return trip;
}

// What the player does when the trip or a threshold changes: the sensor's frame told from
// the readings and the speed, then the events.
void BM_HarshEventsOfADay(benchmark::State& state) {
    Trip trip = DayTrip();
    std::size_t fixes = 0, readings = 0;
    for (const TripClip& clip : trip.clips) {
        fixes += clip.seconds.size();
        readings += clip.gReadings.size();
    }
    std::size_t events = 0;
    for (auto _ : state) {
        trip.sensor = FindSensorFrame(trip);
        const std::vector<HarshEvent> found = FindHarshEvents(trip);
        events = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["fixes"] = double(fixes);
    state.counters["readings"] = double(readings);
    state.counters["events"] = double(events);
}
BENCHMARK(BM_HarshEventsOfADay)->Unit(benchmark::kMillisecond);

// The same day without a G-sensor: the braking from the speed alone.
void BM_HarshEventsOfADayFromSpeed(benchmark::State& state) {
    Trip trip = DayTrip();
    for (TripClip& clip : trip.clips) {
        clip.gSeconds.clear();
        clip.gReadings.clear();
    }
    for (auto _ : state) {
        trip.sensor = FindSensorFrame(trip);
        benchmark::DoNotOptimize(FindHarshEvents(trip));
    }
}
BENCHMARK(BM_HarshEventsOfADayFromSpeed)->Unit(benchmark::kMillisecond);

} // namespace
