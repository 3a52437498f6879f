#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The GPS of a large Novatek .TS movie read by Rovana beside `cat FILE > /dev/null`, in one run.

  bench/gps/compare-ts-scan-with-cat.py [BUILD_DIR]     (default: build; RUNS=3, SIZE=1 GiB)

A transport stream has no index: its GPS records lie among the video's packets, and the
whole file must be read to find them. Makes a movie of SIZE bytes from a short stream of
ffmpeg's, repeated, with one GPS record (PID 0x300, stream 0xBF, spread over three packets)
after each second of video; then runs probe_embedded_gps (the player's load) and cat on it
RUNS times each, alternating, with the movie in the page cache and, as root, after dropping
the page cache before each run. Reports the median wall time of each, their ratio, and the
load's peak memory beside the file's size.
"""
import os
import re
import statistics
import struct
import subprocess
import sys
import tempfile

from cold_timing import drop_caches, timed

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
PROBE = os.path.join(BUILD, "bin", "probe_embedded_gps")
RUNS = int(os.environ.get("RUNS", "3"))
SIZE = int(os.environ.get("SIZE", str(1 << 30)))


def gps_packets(second, counter):
    clock = 11 * 3600 + 34 * 60 + 53 + second  # from 11:34:53, within the day
    h, m, s = clock // 3600 % 24, clock // 60 % 60, clock % 60
    data = struct.pack("<6I", h, m, s, 26, 8, 3) + b"ANW\0" + struct.pack("<4f", 4806.0 + second / 1e4, 206.0,
                                                                            10.0, 90.0)
    pes = b"\0\0\1\xbf" + struct.pack(">H", len(data) + 300) + data + bytes(300)
    out = b""
    for at in range(0, len(pes), 184):
        payload = pes[at:at + 184]
        stuffing = 183 - len(payload)
        head = bytes([0x47, (0x40 if at == 0 else 0) | 0x03, 0x00])
        if stuffing >= 0:
            head += bytes([0x30 | counter & 15, stuffing]) + (b"\0" + b"\xff" * (stuffing - 1) if stuffing else b"")
        else:
            head += bytes([0x10 | counter & 15])
        out += head + payload
        counter += 1
    return out, counter


def make_movie(path):
    with tempfile.TemporaryDirectory() as tmp:
        clip = os.path.join(tmp, "clip.ts")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=30:duration=1",
                        "-c:v", "mpeg2video", "-b:v", "12M", "-f", "mpegts", clip], check=True)
        second_of_video = open(clip, "rb").read()
    written, second, counter = 0, 0, 0
    with open(path, "wb") as out:
        while written < SIZE:
            gps, counter = gps_packets(second, counter)
            out.write(second_of_video + gps)
            written += len(second_of_video) + len(gps)
            second += 1
    return second


def main():
    with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR", "/var/tmp")) as tmp:
        movie = os.path.join(tmp, "2026_0803_113453_001.TS")
        records = make_movie(movie)
        size = os.path.getsize(movie)
        can_drop = os.geteuid() == 0 and os.access("/proc/sys/vm/drop_caches", os.W_OK)
        for cold in ([False, True] if can_drop else [False]):
            ours, cats, peak = [], [], []
            for _ in range(RUNS):
                if cold:
                    drop_caches()
                seconds, out = timed(["/usr/bin/time", "-f", "maxrss %M", PROBE, movie])
                found = re.search(r"source (.+) fixes (\d+) seconds", out)
                if not found or found.group(1) != "Novatek TS" or int(found.group(2)) != records:
                    sys.exit(f"the load found {out.strip()!r}, not {records} Novatek TS fixes")
                ours.append(seconds)
                peak.append(int(re.search(r"maxrss (\d+)", out).group(1)))
                if cold:
                    drop_caches()
                seconds, _ = timed(["sh", "-c", 'cat "$1" > /dev/null', "sh", movie])
                cats.append(seconds)
            ours_s, cat_s = statistics.median(ours), statistics.median(cats)
            print(f"{'cold' if cold else 'warm'}: {size / 2**20:.0f} MiB, {records} records: "
                  f"load {ours_s:.3f} s, cat {cat_s:.3f} s, ratio {ours_s / cat_s:.2f}; "
                  f"load's peak memory {max(peak) / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
