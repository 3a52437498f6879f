// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/Trip.h"

#include <vector>

// What one pixel column of the chart shows of one series: the lowest and highest value of
// the fixes that fall in it, and the first and last of them with their times, so that the
// line can be carried on to the next column (or broken there, at a gap).
struct SeriesColumn {
    int count = 0;
    float min = 0, max = 0;
    float first = 0, last = 0;
    double firstTime = 0, lastTime = 0;
    int firstClip = -1, lastClip = -1;
};

struct ChartColumns {
    double t0 = 0, t1 = 0; // trip seconds at the left edge of column 0 and the right edge of the last
    std::vector<SeriesColumn> speed;
    std::vector<SeriesColumn> altitude;
    std::vector<SeriesColumn> gForce; // g of driving and jolts (SensorFrame::GForce)
    float speedMax = 0;               // over the whole trip
    float altitudeMin = 0, altitudeMax = 0;
    float gForceMax = 0;
    bool hasAltitude = false;
    bool hasAcceleration = false;

    int Width() const { return int(speed.size()); }
    // The column that trip time t falls in, clamped to the chart.
    int ColumnOf(double t) const;
    double TimeOfColumn(double x) const; // x in columns, 0 at the left edge
};

// Fixes further apart than this are not joined by the line: the source lost the sky, or the
// camera was off between two clips.
inline constexpr double kChartGapSeconds = 5.0;

// The trip's speed, altitude and G-force over [t0, t1) in `width` columns: one pass over the fixes,
// so a day of fixes costs what a minute does once drawn. Unknown values (NaN) are left out.
ChartColumns DecimateTrip(const Trip& trip, double t0, double t1, int width);

// True when the line runs on from column a's last fix to column b's first fix.
bool ColumnsJoin(const SeriesColumn& a, const SeriesColumn& b);
