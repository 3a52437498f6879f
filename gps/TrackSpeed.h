// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <cstdint>
#include <optional>
#include <vector>

// The speed at each record in km/h, for the chart and the export: the source's own where it
// logs one (kKnowsSpeed), else derived from the positions and times of the records around
// it, smoothed over a few fixes so that the GPS's jitter of a few metres does not show as a
// jagged line. NaN where it cannot be told (a lone fix, fixes without time between them, a record
// without a position or one that only holds the position before it).
// Never written back into the records.
std::vector<double> TrackSpeedsKmh(const CGpsTrack& track);

// The great-circle distance between two fixes in metres.
double DistanceMetres(double latitude1, double longitude1, double latitude2, double longitude2);

// The UTC date and time of record index in seconds since 1970, where the source has them.
std::optional<std::int64_t> FixUnixSeconds(const CGpsTrack& track, int index);
