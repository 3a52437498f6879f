// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trip/ChartColumns.h"

#include <algorithm>
#include <cmath>

namespace {

// The first value into an empty column sets min, max and first. Later values widen min and max.
// Every value moves last, so first and last are the earliest and latest values in call order.
void Add(SeriesColumn& column, float value, double t, int clip) {
    if (column.count++ == 0) {
        column.min = column.max = column.first = value;
        column.firstTime = t;
        column.firstClip = clip;
    } else {
        column.min = std::min(column.min, value);
        column.max = std::max(column.max, value);
    }
    column.last = value;
    column.lastTime = t;
    column.lastClip = clip;
}

} // namespace

int ChartColumns::ColumnOf(double t) const {
    const int width = Width();
    // A chart with no columns, or with no time span, maps every time to column 0.
    if (width <= 0 || t1 <= t0)
        return 0;
    const double x = (t - t0) / (t1 - t0) * width;
    // Example: t0 0, t1 60 and width 600. A t of 30 gives x 300, column 300. A t of 60 gives 600,
    // clamped to 599. Times before t0 give 0.
    return std::clamp(int(std::floor(x)), 0, width - 1);
}

double ChartColumns::TimeOfColumn(double x) const {
    const int width = Width();
    // The inverse of ColumnOf, without the clamp. On the same chart, x 300 gives 30 s and x 600
    // gives the right edge, 60 s.
    return width <= 0 ? t0 : t0 + x / width * (t1 - t0);
}

ChartColumns DecimateTrip(const Trip& trip, double t0, double t1, int width) {
    ChartColumns columns;
    columns.t0 = t0;
    // An empty or reversed span becomes one second wide, so that scale below stays finite.
    columns.t1 = t1 > t0 ? t1 : t0 + 1;
    width = std::max(width, 0);
    // speed always gets width columns, since Width reads its size. altitude and gForce stay empty
    // unless the trip has those series.
    columns.speed.resize(std::size_t(width));
    columns.hasAltitude = trip.HasAltitude();
    if (columns.hasAltitude)
        columns.altitude.resize(std::size_t(width));
    // G-force columns need both readings and a known sensor frame to convert them.
    columns.hasAcceleration = trip.HasAcceleration() && trip.sensor.known;
    if (columns.hasAcceleration)
        columns.gForce.resize(std::size_t(width));
    // With no columns the flags are still set, so callers can tell which series exist.
    if (width == 0)
        return columns;
    const double scale = width / (columns.t1 - columns.t0);
    bool altitudeSeen = false;
    for (int c = 0; c < int(trip.clips.size()); ++c) {
        const TripClip& clip = trip.clips[std::size_t(c)];
        const bool withAltitude = !clip.altitudeM.empty();
        for (std::size_t i = 0; i < clip.seconds.size(); ++i) {
            const double t = clip.seconds[i];
            const double x = (t - columns.t0) * scale;
            // !(x >= 0) also drops NaN times, and x >= width drops fixes at or after t1, keeping
            // [t0, t1).
            if (!(x >= 0) || x >= width)
                continue;
            // x is at least 0 here, so truncation equals floor.
            const std::size_t column = std::size_t(x);
            const double speed = clip.speedKmh[i];
            if (std::isfinite(speed)) {
                Add(columns.speed[column], float(speed), t, c);
                // speedMax starts at 0, so it never goes below 0.
                columns.speedMax = std::max(columns.speedMax, float(speed));
            }
            if (withAltitude && std::isfinite(clip.altitudeM[i])) {
                const float altitude = float(clip.altitudeM[i]);
                Add(columns.altitude[column], altitude, t, c);
                // The first altitude sets both bounds, since the 0 they start at may lie outside
                // the trip's altitudes.
                columns.altitudeMin = altitudeSeen ? std::min(columns.altitudeMin, altitude) : altitude;
                columns.altitudeMax = altitudeSeen ? std::max(columns.altitudeMax, altitude) : altitude;
                altitudeSeen = true;
            }
        }
        if (!columns.hasAcceleration)
            continue;
        // Stops at the shorter of the two arrays when readings and their times differ in length.
        for (std::size_t i = 0; i < clip.gReadings.size() && i < clip.gSeconds.size(); ++i) {
            const double t = clip.gSeconds[i];
            const double x = (t - columns.t0) * scale;
            const float g = trip.sensor.GForce(clip.gReadings[i]);
            if (!(x >= 0) || x >= width || !std::isfinite(g))
                continue;
            Add(columns.gForce[std::size_t(x)], g, t, c);
            columns.gForceMax = std::max(columns.gForceMax, g);
        }
    }
    return columns;
}

bool ColumnsJoin(const SeriesColumn& a, const SeriesColumn& b) {
    // Empty columns never join. Example: a last fix at 10.0 s joins a next first fix at 15.0 s,
    // but not one at 15.1 s.
    return a.count > 0 && b.count > 0 && b.firstTime - a.lastTime <= kChartGapSeconds;
}
