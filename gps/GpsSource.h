// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <string>

// Where a movie's track came from.
enum class GpsSourceKind {
    kNone,          // no source gave a fix
    kTextLog,       // the camera's text log (GPS/GPSnnnn.txt two folders up, or beside the movie)
    kFreeGps,       // Novatek freeGPS blocks inside the movie
    kGps0,          // the gps0 (and gsen) atoms at the movie's end
    kGpmf,          // GoPro's GPMF metadata track
    kGpmfGps9,      // GoPro's GPMF metadata track with GPS9 (HERO11 and later)
    kGpmfKarma,     // GoPro's GPMF metadata track with the Karma drone's GLPI
    kSsmd,          // SigmaStar's 'ssmd' metadata track
    kThinkware,     // NMEA in Thinkware's 'tx3g' subtitle track
    kVueroid,       // Vueroid's 'tvxt' track of GPS and G-sensor samples
    kSeventyMai,    // 70mai's blocks listed by a `gps ` box in moov (no clock)
    kSeventyMaiPro, // 70mai Pro's `GPS ` box of records after moov (no clock)
    kBlackVue,      // BlackVue's `gps ` box of NMEA sentences
    kFreeGpsScan,   // Novatek freeGPS blocks that no `gps ` box lists, found in the movie's boxes
    kVantrue,       // Vantrue's freeGPS blocks, each an RMC sentence, that no `gps ` box lists
    kNovatekTs,     // Novatek's GPS stream in an MPEG transport stream (.TS)
    kLigoGps,       // LigoGPS's plain-text trailer after moov
    kNmea,          // an .nmea file beside the movie
    kGpsNmea,       // a .gps file (NMEA with bracketed times) beside the movie
    kGpx,           // a .gpx file beside the movie
};

struct GpsSource {
    GpsSourceKind kind = GpsSourceKind::kNone;
    std::string path; // the file the track was read from (the movie itself when embedded)
    // What was wrong with the file, where it can tell ("line 7: mismatched tag" for a GPX
    // file that is no well-formed XML); the track then holds what came before, if anything.
    std::string problem = {};
};

// A short name of the kind for people: "text log", "freeGPS", "gps0", "GPMF", "GPMF GPS9",
// "GPMF Karma", "SigmaStar ssmd", "Thinkware tx3g", "Vueroid tvxt", "NMEA", ".gps NMEA",
// "GPX", "none".
const char* GpsSourceName(GpsSourceKind kind);

// Empties the track, then fills it from the first of the movie's sources that gives a
// fix: the camera's text log exactly as LoadGpsLog reads it (one whose lines give not a
// single fix stands only where no other source has one); else the GPS embedded in
// the movie (freeGPS, gps0, GPMF, ssmd, Thinkware, Vueroid); else a file beside the movie
// with its base name and the extension .nmea, .gps or .gpx, in either case. Never fails:
// without a source the track stays empty and the kind is kNone.
GpsSource LoadMovieGps(CGpsTrack& track, const std::string& moviePath);

// The GPS embedded in a movie file alone, read with positioned reads of the few boxes it
// lies in, into the track (emptied first). kNone with the problem "encrypted GPS" for a
// movie whose only GPS is a LigoGPS camera's encrypted one.
GpsSource LoadEmbeddedGps(CGpsTrack& track, const std::string& moviePath);

class CByteSource;

// The same over bytes at hand; the kind of what was found, kNone with an empty track.
GpsSourceKind ReadEmbeddedGps(const CByteSource& bytes, CGpsTrack& track);

// A sidecar file read by its extension (.nmea, .gps, .gpx in either case); kNone for any
// other extension or a file without a fix (with the problem, for a broken GPX file).
GpsSource LoadSidecarGps(CGpsTrack& track, const std::string& path);
