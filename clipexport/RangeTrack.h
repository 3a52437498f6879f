// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <memory>
#include <string>
#include <vector>

// The records of a movie's track that the player shows between inSeconds and outSeconds
// of the movie (it spreads the track evenly over the movie): a track of its own, its
// times counted from its first record. Empty when none falls there.
std::shared_ptr<const CGpsTrack> TrackWithin(const CGpsTrack& track, double movieSeconds, double inSeconds,
                                             double outSeconds);

// A top-level `gps0` box of the tracks' fixes, in order, and beside it a `gsen` box of
// their G-sensor readings where every fix has one: the layout some cameras append to
// their movies, which the player and exiftool read back. Fixes without a date and time
// cannot go in it. Empty when no fix can.
std::string Gps0Boxes(const std::vector<const CGpsTrack*>& tracks);
