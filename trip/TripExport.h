// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/Trip.h"

#include <memory>
#include <string>
#include <vector>

// One clip of a trip as the track writers take it: named after its movie.
struct TripExportTrack {
    std::string name;
    std::shared_ptr<const CGpsTrack> track;
};

// The trip's clips in order, one track each. A camera often logs the fix at the cut in both
// clips: where a clip's first fix repeats the last fix of the clip before (the same time and
// place), it is left out of the later clip, so the drive holds every fix once.
std::vector<TripExportTrack> TripExportTracks(const Trip& trip);
