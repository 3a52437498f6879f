#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The embedded GPS of a large movie read by Rovana beside `exiftool -ee`, in one run.

  bench/gps/compare-embedded-with-exiftool.py [BUILD_DIR]     (default: build; RUNS=5)

Makes a movie of SIZE bytes (default 1 GiB, sparse) with BLOCKS freeGPS blocks (default
3600) with make-freegps-movie.py, then runs probe_embedded_gps (the player's load) and
`exiftool -ee -n -GPSLatitude -GPSLongitude` on it RUNS times each, alternating, with the
movie in the page cache. Reports the median wall time of each whole process and their
ratio, the load's own time, and what the load read (rchar of /proc/self/io) against the
file's size. Cold: the same after dropping the page cache before each run (root only).
"""
import os
import statistics
import subprocess
import sys
import tempfile

from cold_timing import drop_caches, timed

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
PROBE = os.path.join(BUILD, "bin", "probe_embedded_gps")
RUNS = int(os.environ.get("RUNS", "5"))
SIZE = int(os.environ.get("SIZE", str(1 << 30)))
BLOCKS = int(os.environ.get("BLOCKS", "3600"))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        movie = os.path.join(tmp, "FILE0001.MP4")
        subprocess.run([sys.executable, os.path.join(HERE, "make-freegps-movie.py"), movie, "--size", str(SIZE),
                        "--blocks", str(BLOCKS)], check=True)
        size = os.path.getsize(movie)
        exiftool = ["exiftool", "-q", "-q", "-ee", "-n", "-GPSLatitude", "-GPSLongitude", movie]
        _, out = timed(exiftool, stderr=subprocess.PIPE)
        theirs = out.count("GPS Latitude")
        can_drop = os.geteuid() == 0 and os.access("/proc/sys/vm/drop_caches", os.W_OK)
        for cold in ([False, True] if can_drop else [False]):
            ours, exif, load, rchar, read_bytes = [], [], [], [], []
            for _ in range(RUNS):
                if cold:
                    drop_caches()
                seconds, out = timed([PROBE, movie], stderr=subprocess.PIPE)
                fields = out.split()
                values = dict(zip(fields[0::2], fields[1::2]))
                ours.append(seconds)
                load.append(float(values["seconds"]))
                rchar.append(int(values["rchar"]))
                read_bytes.append(int(values["read_bytes"]))
                if cold:
                    drop_caches()
                exif.append(timed(exiftool, stderr=subprocess.PIPE)[0])
            label = "cold" if cold else "warm"
            o, e = statistics.median(ours), statistics.median(exif)
            print(f"{label}: {size / 2**30:.2f} GiB movie, {BLOCKS} blocks; fixes rovana {values['fixes']} "
                  f"exiftool {theirs}")
            print(f"{label}:   whole process: rovana {o * 1000:8.1f} ms  exiftool -ee {e * 1000:8.1f} ms  "
                  f"ratio 1/{e / o:.0f}")
            print(f"{label}:   rovana's load alone {statistics.median(load) * 1000:.1f} ms; read "
                  f"{statistics.median(rchar)} bytes (rchar, {statistics.median(rchar) / size * 100:.3f}% of the "
                  f"file), {statistics.median(read_bytes)} from the disk (read_bytes)")


main()
