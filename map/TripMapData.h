// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/Trip.h"

#include <string>

// The trip as the map script's rovanaShowTrip takes it: JSON text
//   {"current": k, "parts": [{"lat": [...], "lng": [...]}, ...]}
// one part per clip in trip order, one entry per fix with six decimals; a fix without a
// position (the camera's 0, 0 before its first fix) is null, so indices stay the fixes'.
std::string TripMapJson(const Trip& trip);
