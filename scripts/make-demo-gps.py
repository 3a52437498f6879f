#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the GPS logs of the demo card: one fix per second along one drive through
Shenzhen's Futian district, cut into consecutive clips, in the camera's log format
(DD.MM.YY HH:MM:SS A lat,N,lon,E,speed km/h,heading).

usage: make-demo-gps.py GPS_FOLDER CLIP_SECONDS CLIP_COUNT"""
import math
import os
import sys

# The drive's turns, latitude and longitude: along Shennan Road, up Caitian Road and
# east on Hongli Road.
WAYPOINTS = [
    (22.53920, 114.03560), (22.53935, 114.04700), (22.53950, 114.05560),
    (22.54300, 114.05620), (22.54760, 114.05640), (22.54790, 114.06400),
    (22.54810, 114.07200),
]
EARTH_M = 6371000.0


def distance_m(a, b):
    la1, lo1, la2, lo2 = map(math.radians, (*a, *b))
    x = (lo2 - lo1) * math.cos((la1 + la2) / 2)
    return EARTH_M * math.hypot(x, la2 - la1)


def heading_deg(a, b):
    la1, lo1, la2, lo2 = map(math.radians, (*a, *b))
    y = math.sin(lo2 - lo1) * math.cos(la2)
    x = math.cos(la1) * math.sin(la2) - math.sin(la1) * math.cos(la2) * math.cos(lo2 - lo1)
    return (math.degrees(math.atan2(y, x)) + 360) % 360


def drive(seconds):
    """(lat, lon, km/h, heading) for each second: the car speeds up to about 50 km/h,
    slows for each turn and at the lights, and follows the waypoints."""
    leg, along, speed = 0, 0.0, 0.0
    fixes = []
    for t in range(seconds):
        a, b = WAYPOINTS[leg], WAYPOINTS[leg + 1]
        length = distance_m(a, b)
        left = length - along
        target = 14.0 if left > 60 else 6.0  # m/s: cruising, or slowing for the turn
        if 40 <= t % 90 < 48:  # a red light every minute and a half
            target = 0.0
        speed += max(-2.5, min(1.5, target - speed))
        f = along / length
        lat, lon = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
        fixes.append((lat, lon, speed * 3.6, heading_deg(a, b)))
        along += speed
        while along >= length and leg + 2 < len(WAYPOINTS):
            along -= length
            leg += 1
            a, b = WAYPOINTS[leg], WAYPOINTS[leg + 1]
            length = distance_m(a, b)
        along = min(along, length)
    return fixes


def main():
    folder, clip_seconds, clips = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    fixes = drive(clip_seconds * clips)
    start = 9 * 3600 + 30 * 60  # 09:30:00 on 14.05.26
    for clip in range(clips):
        lines = []
        for s in range(clip * clip_seconds, (clip + 1) * clip_seconds):
            lat, lon, kmh, heading = fixes[s]
            t = start + s
            lines.append("14.05.26 %02d:%02d:%02d A %.6f,N,%.6f,E,%.1f,%.0f\n"
                         % (t // 3600, t // 60 % 60, t % 60, lat, lon, kmh, heading))
        with open(os.path.join(folder, "GPS%04d.txt" % (clip + 1)), "w") as log:
            log.writelines(lines)


main()
