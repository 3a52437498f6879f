// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/TrackText.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Builds the expected line with snprintf: the six integers, then the four doubles as %.17g,
// tab-separated and ending in a newline. The longest field, -DBL_MAX as %.17g, is 24 characters,
// so ten fields fit well inside 1024.
std::string WithPrintf(const GpsRecord& r) {
    char line[1024];
    const int n = std::snprintf(line, sizeof line, "%d\t%d\t%d\t%d\t%d\t%d\t%.17g\t%.17g\t%.17g\t%.17g\n",
                                r.dateCode, r.timeSeconds, r.readout, r.channel1, r.channel2, r.channel3,
                                r.longitude, r.latitude, r.angle2, r.angle1);
    // The count from snprintf leaves out the terminating NUL, so the string holds exactly the
    // printed line.
    return std::string(line, std::size_t(n));
}

TEST(FormatTrackLine, WritesWhatPrintfWrites) {
    // Signed zeros, decimals with no exact binary form, extremes, a denormal, infinity and a
    // negative NaN. The set also straddles the point where %g changes form: 1e16 still prints in
    // fixed form, while 123456789012345678 and 1e-5 switch to an exponent.
    const double values[] = {0.0,
                             -0.0,
                             22.533333,
                             -114.1,
                             0.1,
                             1e16,
                             123456789012345678.0,
                             1e-5,
                             -DBL_MAX,
                             DBL_MIN,
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             60};
    const int32_t integers[] = {0, -1, 1031745, INT32_MIN, INT32_MAX};
    // There are 14 × 14 × 5 = 980 records, and each is compared on its own.
    for (double a : values) {
        for (double b : values) {
            for (int32_t n : integers) {
                // Each integer column gets a different value from n. For INT32_MIN, ~n is
                // INT32_MAX and n/2 is -1073741824. The doubles are laid out as a, b, b, a, so
                // every field order is exercised.
                const GpsRecord r{n, ~n, n / 2, 7, n, -8, a, b, b, a};
                char line[kTrackLineMax];
                const std::size_t length = FormatTrackLine(r, line);
                // The length must fit the buffer before a string is built from it.
                ASSERT_LE(length, kTrackLineMax);
                EXPECT_EQ(std::string(line, length), WithPrintf(r)) << a << " " << b << " " << n;
            }
        }
    }
}

} // namespace
