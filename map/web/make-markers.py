#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the map's lettered marker pins: markerS.png (start), markerE.png (end) and the plain
marker.png, each 20x32 with the pin's point at (10, 30), the spot the marker stands on.

Usage: make-markers.py [OUTPUT_FOLDER]   (default: the folder of this script)
"""
import os, struct, sys, zlib

W, H = 20, 32
TIP_Y = 30
HEAD_X, HEAD_Y, HEAD_R = 10.0, 10.0, 9.5
SAMPLES = 4  # per axis, for smooth edges

# 5x7 letters, drawn centred in the pin's head.
GLYPHS = {
    "S": [".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}
GLYPH_W, GLYPH_H = 8.0, 10.5  # pixels the 5x7 grid covers


def in_pin(x, y, inset):
    """The pin: a round head and a point tapering down to the tip, shrunk by inset pixels."""
    dx, dy = x - HEAD_X, y - HEAD_Y
    if dx * dx + dy * dy <= (HEAD_R - inset) ** 2:
        return True
    top, tip = HEAD_Y + 3.0, TIP_Y - inset
    if top <= y <= tip:
        return abs(dx) <= (HEAD_R - 1.2 - inset) * (tip - y) / (tip - top)
    return False


def in_glyph(glyph, x, y):
    if glyph is None:
        return False
    gx = (x - (HEAD_X - GLYPH_W / 2)) / GLYPH_W * 5
    gy = (y - (HEAD_Y - GLYPH_H / 2)) / GLYPH_H * 7
    if not (0 <= gx < 5 and 0 <= gy < 7):
        return False
    return glyph[int(gy)][int(gx)] == "#"


def over(top, alpha, under):
    """Source-over of an opaque colour with coverage alpha onto a premultiplied-free RGBA pixel."""
    r, g, b, a = under
    out_a = alpha + a * (1 - alpha)
    if out_a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda t, u: (t * alpha + u * a * (1 - alpha)) / out_a
    return (mix(top[0], r), mix(top[1], g), mix(top[2], b), out_a)


def draw(fill, edge, letter):
    glyph = GLYPHS.get(letter)
    rows = []
    for py in range(H):
        row = bytearray(b"\x00")  # PNG filter: none
        for px in range(W):
            cover = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    cover[0] += in_pin(x, y, 0.0)
                    cover[1] += in_pin(x, y, 1.2)
                    cover[2] += in_glyph(glyph, x, y)
            n = SAMPLES * SAMPLES
            pixel = (0.0, 0.0, 0.0, 0.0)
            pixel = over(edge, cover[0] / n, pixel)
            pixel = over(fill, cover[1] / n, pixel)
            pixel = over((255, 255, 255), cover[2] / n, pixel)
            row += bytes(round(c) for c in pixel[:3]) + bytes([round(pixel[3] * 255)])
        rows.append(bytes(row))
    return png(b"".join(rows))


def png(raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    pins = {
        "markerS.png": ((46, 160, 67), (20, 100, 40), "S"),  # start: green
        "markerE.png": ((214, 58, 43), (140, 30, 20), "E"),  # end: red
        "marker.png": ((214, 58, 43), (140, 30, 20), None),  # any other marker
    }
    for name, (fill, edge, letter) in pins.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw(fill, edge, letter))


main()
