// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/AngleReading.h"

#include <algorithm>
#include <array>

namespace {

// Sensor steps of one degree each, for readings that lean one way ...
constexpr std::array<int, 60> kPositiveSteps = {
    6,   12,  18,  24,  30,  33,  37,  40,  44,  48,  53,  58,  63,  68,  73,  76,  79,  83,  86,  89,
    92,  96,  99,  103, 107, 110, 114, 117, 121, 124, 127, 131, 134, 138, 141, 144, 148, 151, 155, 158,
    161, 165, 168, 172, 175, 178, 182, 185, 189, 192, 195, 199, 202, 206, 209, 212, 216, 219, 223, 226};

// ... and the other (readings at or above 32768, negative as signed 16-bit values).
constexpr std::array<int, 60> kNegativeSteps = {
    2,   4,   6,   8,   10,  15,  21,  26,  32,  37,  41,  45,  50,  54,  58,  62,  66,  71,  75,  79,
    84,  88,  93,  97,  102, 105, 109, 112, 116, 119, 122, 126, 129, 133, 136, 139, 143, 146, 150, 153,
    156, 160, 163, 167, 170, 173, 177, 180, 184, 187, 190, 194, 197, 201, 204, 207, 211, 214, 218, 221};

constexpr double kMaxAngle = 60;

double StepsAtOrBelow(const std::array<int, 60>& steps, double value) {
    return double(std::count_if(steps.begin(), steps.end(), [value](int step) { return step <= value; }));
}

} // namespace

double AngleFromReading(double reading, int& negativeFlag) {
    if (reading >= 32768) {
        negativeFlag = 0;
        const double magnitude = 65535 - reading;
        return magnitude > 255 ? kMaxAngle : StepsAtOrBelow(kNegativeSteps, magnitude);
    }
    if (reading > 255) {
        negativeFlag = 1;
        return kMaxAngle;
    }
    negativeFlag = reading >= kPositiveSteps.front() ? 1 : 0;
    return StepsAtOrBelow(kPositiveSteps, reading);
}
