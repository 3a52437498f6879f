// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/HarshEvents.h"
#include "trip/Trip.h"
#include "trip/TripRange.h"

#include <optional>
#include <string>
#include <vector>

// The trip as the map script's rovanaShowTrip takes it: JSON text
//   {"current": k, "parts": [{"lat": [...], "lng": [...]}, ...]}
// one part per clip in trip order, one entry per fix with six decimals; a fix without a
// position (the camera's 0, 0 before its first fix) is null, so indices stay the fixes'.
// With harsh events, "events": [{"part": c, "fix": f, "kind": "braking" | "acceleration" |
// "impact", "title": "Harsh braking 0.52 g"}, ...] at each event's nearest fix; with a range,
// "range": [{"part": c, "from": f, "to": g}, ...], the fixes of each clip it covers.
std::string TripMapJson(const Trip& trip, const std::vector<HarshEvent>& events = {},
                        std::optional<TripRange> range = std::nullopt);
