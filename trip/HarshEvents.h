// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/Trip.h"

#include <vector>

enum class HarshKind { kBraking, kAcceleration, kImpact };

// "Harsh braking", "Harsh acceleration", "Impact".
const char* HarshKindName(HarshKind kind);

// How hard a jolt must be to count, in g: braking and speeding up along the driving axis,
// an impact whichever way. 0 or less: that kind is not looked for.
struct HarshThresholds {
    double brakingG = 0.4;
    double accelerationG = 0.4;
    double impactG = 1.5;
};

// A clip without a G-sensor shows a braking in its speed alone: a fall of more than this in
// one second at the default braking threshold of 0.4 g (about 0.34 g, as the GPS's speed
// lags and smooths the real one), and in proportion to the threshold set.
inline constexpr double kSpeedFallKmh = 12;
inline constexpr double kDefaultBrakingG = 0.4;

struct HarshEvent {
    HarshKind kind = HarshKind::kBraking;
    double seconds = 0;     // trip time of its peak
    double g = 0;           // how hard at the peak
    int clip = -1;          // the clip of the trip it happened in
    bool fromSpeed = false; // told from the speed: the clip has no G-sensor readings
};

// The harsh events of a trip in time order: from the G-sensor's readings where a clip has
// them (in the trip's SensorFrame), else from its speed (braking only). Readings over a
// threshold less than two seconds apart are one event; a braking or speeding up within two
// seconds of an impact is part of the impact.
std::vector<HarshEvent> FindHarshEvents(const Trip& trip, const HarshThresholds& thresholds = {});

// N and Shift+N go to an event this long before it, so that the lead-up is seen.
inline constexpr double kEventLeadSeconds = 5;
// Where going to event e starts: its lead-up, not before the trip's start.
double EventLeadIn(const HarshEvent& event);
// The event whose lead-up comes next after trip time now, or -1: an event whose lead-up
// is already playing is passed over, so pressing N again moves on.
int NextEvent(const std::vector<HarshEvent>& events, double now);
// The event before: the one whose lead-up started before now, past the second that a jump
// there has just played (so pressing Shift+N twice goes back two), or -1.
int PreviousEvent(const std::vector<HarshEvent>& events, double now);
