// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <string>
#include <vector>

enum class ExportFormat { Gpx, GeoJson, Kml, Csv };

// One clip's track, named for the file it came from.
struct ExportPart {
    std::string name;
    const CGpsTrack* track;
};

// Writes the parts, in order, as one trip: GPX 1.1 with one track segment per part,
// GeoJSON with one LineString feature per part, KML with one LineString placemark per
// part, or CSV (time,latitude,longitude,speed_kmh,altitude_m,heading_deg, one row per
// fix). Records without a position of their own are left out, and a fix that a camera
// repeats at the start of the next clip appears once. Speeds and headings are the logged
// ones where the source has them, else derived from the positions. The file is written whole through a
// temporary file and a rename, or not at all; false with error saying why.
bool WriteTrackExport(const std::vector<ExportPart>& parts, ExportFormat format, const std::string& outPath,
                      std::string& error);

// The text that WriteTrackExport writes.
std::string TrackExportText(const std::vector<ExportPart>& parts, ExportFormat format);

// The number of fixes that the export of the parts holds.
std::size_t CountExportedFixes(const std::vector<ExportPart>& parts);

// "gpx", "geojson", "kml" or "csv" as a format; false for any other name.
bool ParseExportFormat(const std::string& name, ExportFormat& format);

// The format a file's name asks for by its extension, in either case: .gpx, .geojson or
// .json, .kml, .csv. False for any other extension, or none.
bool ExportFormatOfPath(const std::string& path, ExportFormat& format);
