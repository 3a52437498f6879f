#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the button bitmaps into res/bitmaps/<id>.bmp (24-bit, bottom-up BMP).

Each button image is a dark rounded plate with a light glyph; the hover image lights the
plate's rim and the glyph, the pressed image sinks the plate and nudges the glyph down
and right by a pixel. The three 198 x 28 plates carry no glyph: the button draws its text
over them. Run it again after changing a shape and commit the bitmaps with it.

usage: res/make-bitmaps.py [output folder]   (default: the bitmaps folder beside this script)
"""
import math, os, struct, sys

WINDOW = (30, 32, 38)  # the window's background shows in the rounded corners
LOOKS = {
    #            plate top     plate bottom  rim            glyph
    "normal":   ((46, 49, 58), (34, 36, 43), (62, 66, 77), (168, 172, 183)),
    "hover":    ((56, 60, 71), (40, 43, 51), (96, 146, 206), (232, 236, 244)),
    "lit":      ((51, 55, 65), (37, 40, 47), (78, 84, 98), (200, 204, 214)),
    "pressed":  ((26, 28, 33), (36, 38, 45), (50, 54, 63), (140, 188, 240)),
    "disabled": ((38, 40, 46), (32, 34, 40), (48, 51, 59), (82, 86, 96)),
}

# Shapes are point tests on glyph coordinates: the glyph box runs from -1 to 1 both ways, y down.
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1

def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def polygon(*points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside

def stroke(ax, ay, bx, by, width):
    length2 = (bx - ax) ** 2 + (by - ay) ** 2
    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
        return (x - ax - t * (bx - ax)) ** 2 + (y - ay - t * (by - ay)) ** 2 <= (width / 2) ** 2
    return inside

def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)

def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)

GLYPHS = {
    "play": polygon((-0.55, -0.78), (0.8, 0.0), (-0.55, 0.78)),
    "pause": union(rounded(-0.62, -0.72, -0.16, 0.72, 0.06), rounded(0.16, -0.72, 0.62, 0.72, 0.06)),
    "stop": rounded(-0.62, -0.62, 0.62, 0.62, 0.1),
    "next": union(polygon((-0.72, -0.68), (0.34, 0.0), (-0.72, 0.68)), rect(0.42, -0.68, 0.68, 0.68)),
    "start": union(rect(-0.68, -0.68, -0.42, 0.68), polygon((0.72, -0.68), (-0.34, 0.0), (0.72, 0.68))),
    "save": union(
        minus(rounded(-0.75, -0.75, 0.75, 0.75, 0.14), rect(-0.42, -0.8, 0.42, -0.26), rect(-0.48, 0.12, 0.48, 0.62)),
        rect(0.12, -0.64, 0.3, -0.38)),
    "snapshot": union(
        minus(union(rounded(-0.88, -0.45, 0.88, 0.72, 0.16), rounded(-0.36, -0.68, 0.28, -0.3, 0.08)),
              circle(0.0, 0.14, 0.42)),
        circle(0.0, 0.14, 0.25), circle(0.62, -0.26, 0.08)),
    "print": union(
        rect(-0.46, -0.84, 0.46, -0.42),
        minus(rounded(-0.88, -0.36, 0.88, 0.44, 0.14), rect(-0.56, 0.18, 0.56, 0.5)),
        minus(rect(-0.46, 0.28, 0.46, 0.86), rect(-0.3, 0.44, 0.3, 0.52), rect(-0.3, 0.62, 0.3, 0.7))),
    "mute": union(
        rect(-0.84, -0.28, -0.44, 0.28), polygon((-0.5, -0.28), (0.04, -0.76), (0.04, 0.76), (-0.5, 0.28)),
        stroke(0.3, -0.32, 0.82, 0.32, 0.16), stroke(0.3, 0.32, 0.82, -0.32, 0.16)),
    # the mute button while the sound is on: the same speaker with two arcs of sound
    "sound": union(
        rect(-0.84, -0.28, -0.44, 0.28), polygon((-0.5, -0.28), (0.04, -0.76), (0.04, 0.76), (-0.5, 0.28)),
        minus(circle(0.04, 0.0, 0.46), circle(0.04, 0.0, 0.32), rect(-1.0, -1.0, 0.2, 1.0)),
        minus(circle(0.04, 0.0, 0.8), circle(0.04, 0.0, 0.66), rect(-1.0, -1.0, 0.3, 1.0))),
    "open": union(
        polygon((-0.88, -0.66), (-0.34, -0.66), (-0.2, -0.5), (0.7, -0.5), (0.7, -0.3), (-0.88, -0.3)),
        polygon((-0.88, 0.72), (-0.6, -0.16), (0.92, -0.16), (0.64, 0.72))),
    None: lambda x, y: False,
}

# id: (width, height, look, glyph, glyph size as a share of the smaller side)
BITMAPS = {
    135: (54, 61, "normal", "start", 0.3), 136: (54, 61, "hover", "start", 0.3),
    144: (59, 61, "normal", "next", 0.3), 145: (59, 61, "hover", "next", 0.3),
    147: (57, 61, "normal", "pause", 0.3), 148: (57, 61, "hover", "pause", 0.3),
    150: (58, 61, "normal", "play", 0.3), 151: (58, 61, "hover", "play", 0.3),
    273: (58, 61, "normal", "stop", 0.26), 274: (58, 61, "hover", "stop", 0.26),
    160: (64, 61, "normal", "save", 0.28), 159: (64, 61, "hover", "save", 0.28),
    162: (63, 61, "normal", "snapshot", 0.3), 163: (63, 61, "hover", "snapshot", 0.3),
    165: (62, 61, "normal", "print", 0.3), 166: (62, 61, "hover", "print", 0.3),
    156: (35, 37, "normal", "mute", 0.34), 157: (35, 37, "hover", "mute", 0.34),
    154: (35, 37, "normal", "sound", 0.34), 155: (35, 37, "hover", "sound", 0.34),
    172: (69, 45, "normal", "open", 0.32), 171: (69, 45, "hover", "open", 0.32),
    170: (69, 45, "pressed", "open", 0.32), 173: (50, 22, "disabled", "open", 0.34),
    # plates for the text buttons, which draw their text over them: 169 is the hover
    # plate of one and the normal plate of the other, so it sits between 167 and 168
    167: (198, 28, "normal", None, 0), 169: (198, 28, "lit", None, 0), 168: (198, 28, "hover", None, 0),
}

SAMPLES = 4  # per pixel and axis, for smooth edges

def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))

def draw(width, height, look, glyph, share):
    top, bottom, rim, ink = LOOKS[look]
    radius = min(6.0, height / 4)
    plate = rounded(0, 0, width, height, radius)
    inner = rounded(1, 1, width - 1, height - 1, radius - 1)
    shape = GLYPHS[glyph]
    half = min(width, height) * share
    shift = 1.0 if look == "pressed" else 0.0
    cx, cy = width / 2 + shift, height / 2 + shift
    pixels = []
    for py in range(height):
        row = []
        for px in range(width):
            total = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES
                    if not plate(x, y):
                        colour = WINDOW
                    elif not inner(x, y):
                        colour = rim
                    elif shape((x - cx) / half if half else 0, (y - cy) / half if half else 0):
                        colour = ink
                    else:
                        colour = mix(top, bottom, y / height)
                    total = [t + c for t, c in zip(total, colour)]
            row.append(tuple(round(t / SAMPLES ** 2) for t in total))
        pixels.append(row)
    return pixels

def bmp24(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b"".join(bytes(c for r, g, b in row for c in (b, g, r)).ljust(stride, b"\0") for row in reversed(pixels))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(rows), 0, 0, 14 + len(info)) + info + rows

def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "bitmaps")
    os.makedirs(folder, exist_ok=True)
    for number, (width, height, look, glyph, share) in sorted(BITMAPS.items()):
        with open(os.path.join(folder, f"{number}.bmp"), "wb") as out:
            out.write(bmp24(draw(width, height, look, glyph, share)))

if __name__ == "__main__":
    main()
