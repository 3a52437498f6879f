// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <cmath>

struct Trip;

// How the camera's G-sensor sits in the car, told from its readings over a drive. The
// sensor measures along the camera's own axes, and which of them points ahead depends on
// the camera and on how it was mounted; most cameras also count gravity in, so a camera at
// rest reads about 1 g on the axis that points down.
struct SensorFrame {
    bool known = false;            // the drive has readings at all
    GpsAcceleration rest;          // the mean reading: gravity and the mount's tilt, no driving
    int forwardAxis = 1;           // 0 x, 1 y, 2 z: the axis along which the car drives
    float forwardSign = 1;         // +1 when the axis points ahead, -1 when it points back
    bool forwardFromSpeed = false; // told from the speed's changes (else only a guess)

    // The reading with the rest taken away: what driving and jolts add.
    GpsAcceleration Motion(const GpsAcceleration& a) const {
        return {a.x - rest.x, a.y - rest.y, a.z - rest.z};
    }
    // The G-force of driving and jolts, whichever way: the length of Motion.
    float GForce(const GpsAcceleration& a) const {
        const GpsAcceleration m = Motion(a);
        return std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
    }
    // Along the driving axis: positive speeding up, negative braking.
    float Forward(const GpsAcceleration& a) const {
        const GpsAcceleration m = Motion(a);
        return forwardSign * (forwardAxis == 0 ? m.x : forwardAxis == 1 ? m.y : m.z);
    }
};

// The frame of a drive's readings (Trip::clips' gReadings): one pass for the rest reading,
// one to find the driving axis.
SensorFrame FindSensorFrame(const Trip& trip);

// g in km/h per second: the speed a car gains or loses in a second at 1 g.
inline constexpr double kKmhPerSecondPerG = 9.80665 * 3.6;
