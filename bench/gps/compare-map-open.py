#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A movie with embedded GPS opened in the player to its map page, beside the same movie
with the camera's text log, in one run.

  bench/gps/compare-map-open.py [BUILD_DIR]     (default: build; RUNS=5)

Makes FILE0001.MP4, a movie of SIZE bytes (default 1 GiB, sparse) with BLOCKS freeGPS
blocks (default 3600) listed in its moov, and FILE0002.MP4, the same movie without the
list, with FILE0002.txt beside it holding the same fixes as the camera's text log. Then
starts probe_map_open (the real window, under the X server in DISPLAY) on each RUNS times,
alternating, and reports the median seconds from start to the map page loaded and their
ratio.
"""
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
PROBE = os.path.join(BUILD, "bin", "probe_map_open")
TOOL = os.path.join(BUILD, "bin", "rovana-gps")
RUNS = int(os.environ.get("RUNS", "5"))
SIZE = os.environ.get("SIZE", str(1 << 30))
BLOCKS = os.environ.get("BLOCKS", "3600")


def ready(movie):
    out = subprocess.run([PROBE, movie], capture_output=True, text=True, timeout=120).stdout
    for line in out.splitlines():
        if line.startswith("ready "):
            return float(line.split()[1])
    raise SystemExit("no ready line for " + movie)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        embedded = os.path.join(tmp, "FILE0001.MP4")
        logged = os.path.join(tmp, "FILE0002.MP4")
        make = [sys.executable, os.path.join(HERE, "make-freegps-movie.py"), "--size", SIZE, "--blocks", BLOCKS]
        subprocess.run(make + [embedded], check=True)
        subprocess.run(make + [logged, "--no-gps-box", "--log", os.path.join(tmp, "FILE0002.txt")], check=True)
        for movie in (embedded, logged):
            source = subprocess.run([TOOL, "locate", movie], capture_output=True, text=True).stdout.strip()
            records = len(subprocess.run([TOOL, "track", movie], capture_output=True, text=True).stdout.splitlines())
            print(f"{os.path.basename(movie)}: {records} records from {source}")
        ready(embedded)  # one unmeasured start, so both find the same caches
        times = {embedded: [], logged: []}
        for _ in range(RUNS):
            for movie in (logged, embedded):
                times[movie].append(ready(movie))
        e, l = statistics.median(times[embedded]), statistics.median(times[logged])
        print(f"start to map page: embedded freeGPS {e:.3f} s  text log {l:.3f} s  ratio {e / l:.2f}x")


main()
