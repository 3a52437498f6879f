// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"
#include "trip/ClipJoin.h"

#include <string>
#include <vector>

// Seconds of each fix since the track's first fix. The camera's log gives the time of day
// only, so a clip recorded across midnight steps back by a day there: every such step
// counts on from the day before instead.
std::vector<double> FixElapsedSeconds(const CGpsTrack& track);

// The first and last fix's date and time of a movie's track, where its source tells them.
ClipSpan SpanOfTrack(const std::string& moviePath, const CGpsTrack& track);
