// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/TripMapData.h"

#include "map/FixedNumber.h"

#include <cmath>

namespace {

void AppendCoordinates(std::string& out, const CGpsTrack& track, bool latitude) {
    out += '[';
    char number[kFixedNumberMax];
    for (int i = 0; i < track.count; ++i) {
        if (i > 0)
            out += ',';
        const GpsRecord& r = track.records[i];
        const bool known =
            std::isfinite(r.latitude) && std::isfinite(r.longitude) && !(r.latitude == 0 && r.longitude == 0);
        if (!known) {
            out += "null";
            continue;
        }
        out.append(number, FormatFixed6(latitude ? r.latitude : r.longitude, number));
    }
    out += ']';
}

} // namespace

std::string TripMapJson(const Trip& trip) {
    std::string out = "{\"current\":" + std::to_string(trip.currentClip) + ",\"parts\":[";
    for (std::size_t c = 0; c < trip.clips.size(); ++c) {
        if (c > 0)
            out += ',';
        const CGpsTrack empty;
        const CGpsTrack& track = trip.clips[c].track ? *trip.clips[c].track : empty;
        out += "{\"lat\":";
        AppendCoordinates(out, track, true);
        out += ",\"lng\":";
        AppendCoordinates(out, track, false);
        out += '}';
    }
    out += "]}";
    return out;
}
