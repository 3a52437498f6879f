// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands of rovana-gps that live outside main.cpp; each returns the exit status.

// locate MOVIE: the source of the movie's track. The camera's text log (or, when there is
// no source at all, the place where that log would be) prints as its path alone, as it
// always has; any other source as its path, a tab and its kind ("freeGPS", "GPX", ...).
// A movie without GPS whose log would be the movie itself has none: "no GPS found", 1.
int LocateCommand(const char* moviePath);

// export [--format gpx|geojson|kml|csv] [-o OUT] MOVIE|LOG...: the tracks of the inputs,
// in the order given, as one trip, to OUT or else to standard output. Without --format the
// format is OUT's extension (.gpx, .geojson or .json, .kml, .csv), else GPX on standard
// output; an OUT with any other extension needs --format. 0 when at least
// one fix was written; 1 when an input cannot be read (nothing is written, the reason on
// stderr) or no input has a fix ("no GPS found in FILE" for each input without one); 2 for
// a command line that cannot be read.
int ExportCommand(int argc, char* argv[]);
