#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws icon 128, the player's icon, as icons/rovana-<N>.png for the usual sizes: a dark
rounded square, a road-map grid, the red track of a drive and a white play triangle."""
import math, struct, sys, zlib, os

SIZES = (16, 24, 32, 48, 64, 128, 256)
SS = 4  # samples per pixel edge, for smooth edges

TRACK = [(0.18, 0.78), (0.30, 0.62), (0.34, 0.44), (0.50, 0.36), (0.66, 0.40), (0.82, 0.22)]


def seg_dist(px, py, ax, ay, bx, by):
    vx, vy, wx, wy = bx - ax, by - ay, px - ax, py - ay
    t = max(0.0, min(1.0, (vx * wx + vy * wy) / (vx * vx + vy * vy)))
    dx, dy = px - (ax + t * vx), py - (ay + t * vy)
    return math.hypot(dx, dy)


def colour(u, v):
    """Colour (r, g, b, a) of the point (u, v) in the unit square."""
    r = 0.16  # corner radius
    cx, cy = min(max(u, r), 1 - r), min(max(v, r), 1 - r)
    if math.hypot(u - cx, v - cy) > r:
        return (0, 0, 0, 0)
    col = (32, 41, 58, 255)
    if min(abs((u * 4) % 1 - 0.5), abs((v * 4) % 1 - 0.5)) > 0.47:
        col = (54, 64, 84, 255)
    if min(seg_dist(u, v, *TRACK[i], *TRACK[i + 1]) for i in range(len(TRACK) - 1)) < 0.05:
        col = (230, 40, 40, 255)
    # play triangle in the lower right
    x, y = (u - 0.52) / 0.36, (v - 0.52) / 0.36
    if 0 <= x <= 1 and abs(y - 0.5) <= 0.5 * (1 - x) and 0 <= y <= 1:
        col = (245, 245, 245, 255)
    return col


def png(size):
    rows = []
    for y in range(size):
        row = bytearray(b"\x00")
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    c = colour((x + (sx + 0.5) / SS) / size, (y + (sy + 0.5) / SS) / size)
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            a = acc[3] / (SS * SS)
            row += bytes([round(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)] + [round(a)])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "icons")
os.makedirs(out, exist_ok=True)
for s in SIZES:
    with open(os.path.join(out, f"rovana-{s}.png"), "wb") as f:
        f.write(png(s))
