// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsSource.h"
#include "gps/GpsTrack.h"

// Reads the track of whatever the user named: a movie (by its boxes) gives the track the
// player would show for it, from the first of its sources that has one; an .nmea, .gps or
// .gpx file is read as such; anything else is read as the camera's text log. False, with
// the reason on stderr, when the file cannot be read; true with an empty track when it
// holds no fix.
bool LoadTrackInput(CGpsTrack& track, const char* path, GpsSource& source);

// The same for the commands that need a track: a movie, a sidecar or a log without a fix,
// or a file that is no text, fails with "no GPS found in PATH" on stderr (an empty text log
// stays an empty track).
bool LoadTrackOrSayNone(CGpsTrack& track, const char* path);

// Prints "rovana-gps: PATH: REASON" on stderr.
void Complain(const char* path, const std::string& reason);
