// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/TripMapData.h"

#include "map/FixedNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Writes one array per axis with one entry per record, so the lat and lng arrays line up with the
// fix indexes used by events and range. Unknown positions become null rather than being dropped.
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
        // FormatFixed6 returns the length it wrote into number, which is reused for each record.
        out.append(number, FormatFixed6(latitude ? r.latitude : r.longitude, number));
    }
    out += ']';
}

} // namespace

std::string TripMapJson(const Trip& trip, const std::vector<HarshEvent>& events,
                        std::optional<TripRange> range) {
    std::string out = "{\"current\":" + std::to_string(trip.currentClip) + ",\"parts\":[";
    for (std::size_t c = 0; c < trip.clips.size(); ++c) {
        if (c > 0)
            out += ',';
        const CGpsTrack empty;
        // A clip without a track gets empty arrays, so parts keeps one entry per clip, in clip
        // order.
        const CGpsTrack& track = trip.clips[c].track ? *trip.clips[c].track : empty;
        out += "{\"lat\":";
        AppendCoordinates(out, track, true);
        out += ",\"lng\":";
        AppendCoordinates(out, track, false);
        out += '}';
    }
    out += ']';
    if (!events.empty()) {
        out += ",\"events\":[";
        bool first = true;
        for (const HarshEvent& e : events) {
            const TripFix fix = FixAtTripTime(trip, e.seconds);
            // Events whose trip time has no usable fix are left out; first then controls the
            // commas.
            if (!fix.Valid())
                continue;
            static const char* const kKinds[] = {"braking", "acceleration", "impact"};
            char title[96];
            // snprintf cuts titles at 95 bytes. %.0f rounds the speed change to whole km/h.
            if (e.fromSpeed)
                std::snprintf(title, sizeof title, "%s (%.0f km/h in a second)", HarshKindName(e.kind),
                              e.g * kKmhPerSecondPerG);
            else
                std::snprintf(title, sizeof title, "%s %.2f g", HarshKindName(e.kind), e.g);
            out += first ? "" : ",";
            out += "{\"part\":" + std::to_string(fix.clip) + ",\"fix\":" + std::to_string(fix.fix) +
                   ",\"kind\":\"" + kKinds[int(e.kind)] + "\",\"title\":\"" + title + "\"}";
            first = false;
        }
        out += ']';
    }
    if (range) {
        out += ",\"range\":[";
        bool first = true;
        for (std::size_t c = 0; c < trip.clips.size(); ++c) {
            const std::vector<double>& t = trip.clips[c].seconds;
            // These binary searches need each clip's seconds in ascending order. from is the first
            // fix at or after in, and to is one past the last fix at or before out. With seconds
            // {0,1,2,3}, in 0.5 and out 2, the result is from 1, to 2.
            const auto from = std::lower_bound(t.begin(), t.end(), range->inSeconds);
            const auto to = std::upper_bound(t.begin(), t.end(), range->outSeconds);
            // Clips with no fix inside the range are left out.
            if (from >= to)
                continue;
            out += first ? "" : ",";
            out += "{\"part\":" + std::to_string(c) + ",\"from\":" + std::to_string(from - t.begin()) +
                   ",\"to\":" + std::to_string(to - t.begin() - 1) + "}";
            first = false;
        }
        out += ']';
    }
    out += '}';
    return out;
}
