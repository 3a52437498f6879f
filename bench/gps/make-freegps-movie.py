#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A dash-camera movie of a given size with freeGPS blocks, for the benchmarks.

  bench/gps/make-freegps-movie.py OUT [--size BYTES] [--blocks N] [--seconds S] [--no-gps-box]
                                      [--log LOG]

Makes a real H.264 or MPEG-4 movie of S seconds with ffmpeg, then grows its mdat to about
BYTES (sparse: the padding takes no disk) with N classic freeGPS blocks of 32 KB spread
through it, one fix a second, and lists them in a `gps ` box right after mvhd, where the
cameras put it. --no-gps-box leaves the list out (the same movie without embedded GPS);
--log also writes the camera's text log of the same fixes.
"""
import argparse
import os
import struct
import subprocess
import tempfile

BLOCK = 0x8000


def boxes(data, start, end):
    pos = start
    while pos + 8 <= end:
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield pos, size, kind
        pos += size


def fix(i):
    t = 10 * 3600 + 20 * 60 + 30 + i
    lat = 22.533333 + i * 0.00011
    lon = 114.05 + i * 0.00013
    return t, lat, lon


def dm(deg):
    whole = int(deg)
    return whole * 100 + (deg - whole) * 60


def block(i):
    t, lat, lon = fix(i)
    day = 1 + t // 86400
    t %= 86400
    b = struct.pack(">I4s4s", BLOCK, b"free", b"GPS ") + struct.pack("<I", 0x4C)
    b += bytes(48 - len(b))
    b += struct.pack("<6I", t // 3600, t // 60 % 60, t % 60, 15, 2, day)
    b += b"ANE\0" + struct.pack("<4f", dm(lat), dm(lon), 30.0, 45.0)
    return b + bytes(BLOCK - len(b))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--size", type=int, default=1 << 30)
    ap.add_argument("--blocks", type=int, default=3600)
    ap.add_argument("--seconds", type=int, default=10)
    ap.add_argument("--no-gps-box", action="store_true")
    ap.add_argument("--log")
    a = ap.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "base.mp4")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc=size=640x360:rate=30:duration=%d" % a.seconds, "-c:v", "mpeg4", "-q:v", "5",
                        "-f", "mp4", base], check=True)
        data = open(base, "rb").read()
    top = {kind: (pos, size) for pos, size, kind in boxes(data, 0, len(data))}
    mdat_pos, mdat_size = top[b"mdat"]
    moov_pos, moov_size = top[b"moov"]
    assert mdat_pos + mdat_size == moov_pos and moov_pos + moov_size == len(data)

    # The blocks spread evenly through the padding after the video data.
    video_end = mdat_pos + mdat_size
    room = a.size - len(data) - 8 - 16 - 8 * a.blocks
    step = max(BLOCK, room // max(1, a.blocks)) // 4096 * 4096
    offsets = [video_end + k * step for k in range(a.blocks)]
    new_mdat_end = (offsets[-1] + BLOCK) if offsets else video_end
    assert new_mdat_end - mdat_pos < 1 << 32

    gps = b"" if a.no_gps_box else struct.pack(">I4sII", 16 + 8 * a.blocks, b"gps ", 0x101, a.blocks) + b"".join(
        struct.pack(">II", o, BLOCK) for o in offsets)
    mvhd_end = moov_pos + 8 + struct.unpack(">I", data[moov_pos + 8:moov_pos + 12])[0]
    moov = struct.pack(">I4s", moov_size + len(gps), b"moov") + data[moov_pos + 8:mvhd_end] + gps + data[mvhd_end:]

    with open(a.out, "wb") as out:
        out.write(data[:mdat_pos] + struct.pack(">I4s", new_mdat_end - mdat_pos, b"mdat") +
                  data[mdat_pos + 8:video_end])
        for k, o in enumerate(offsets):
            out.seek(o)
            out.write(block(k))
        out.seek(new_mdat_end)
        out.write(moov)
    if a.log:
        with open(a.log, "w") as log:
            for k in range(a.blocks):
                t, lat, lon = fix(k)
                day = 1 + t // 86400
                t %= 86400
                log.write("%02d.02.15 %02d:%02d:%02d A %.6f,N,%.6f,E\n" % (day, t // 3600, t // 60 % 60, t % 60,
                                                                          lat, lon))


main()
