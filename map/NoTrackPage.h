// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <string>

// What the map shows for a movie without a track: a plain page in the player's dark
// colours that says so, in place of the map. Its body holds one element with the id
// kNoTrackElementId whose text is kNoTrackText, so that whoever reads the page can tell
// it from a map page.
inline constexpr const char* kNoTrackText = "No GPS for this movie";
inline constexpr const char* kNoTrackElementId = "rovana-no-track";

std::string BuildNoTrackPage();

// A record of the track has a place on the earth. A log whose every line lacks a fix (the
// camera never saw the sky) has records, all at 0, 0: the movie has no GPS all the same.
bool TrackHasPosition(const CGpsTrack& track);

// Writes the page to pagePath, replacing the old page (the previous movie's map) only once
// the new one is complete. False, with errno set and the old page left as it was, when it
// cannot be written.
bool WriteNoTrackPage(const std::string& pagePath);
