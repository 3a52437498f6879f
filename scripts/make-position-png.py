#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Skin/position.png, the car marker on the map: a 32x39 pin anchored at (16, 25)."""
import struct, sys, zlib

W, H = 32, 39
CX, CY, R = 16, 14, 11

def pixel(x, y):
    dx, dy = x + 0.5 - CX, y + 0.5 - CY
    d2 = dx * dx + dy * dy
    if d2 <= (R - 5) ** 2:
        return (255, 255, 255, 255)
    if d2 <= R * R:
        return (0, 120, 215, 255)
    # the pin's point, down to the anchor at y = 25 and a little below
    if CY < y <= 27 and abs(dx) <= (27 - y) * R / (27 - CY) * 0.9:
        return (0, 90, 170, 255)
    return (0, 0, 0, 0)

rows = b"".join(b"\x00" + bytes(c for x in range(W) for c in pixel(x, y)) for y in range(H))

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
open(sys.argv[1] if len(sys.argv) > 1 else "Skin/position.png", "wb").write(png)
