#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""`rovana-gps export` of a day's clips beside `rovana-gps page` on the same fixes, in one run.

  bench/gps/compare-export-with-page.py [BUILD_DIR]     (default: build; RUNS=5)

Writes a 24-hour trip as CLIPS camera logs (default 1,440 one-minute clips, 86,400 fixes in
all; each clip but the first begins with the last fix of the one before, as cameras do)
and the same 86,400 fixes as one log. Then runs `export -o trip.EXT LOG...` for each format
and `page LOG page.html` RUNS times each, alternating, files in the page cache. Reports
the median wall times and the ratio of each export to the page.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
TOOL = os.path.join(BUILD, "bin", "rovana-gps")
RUNS = int(os.environ.get("RUNS", "5"))
CLIPS = int(os.environ.get("CLIPS", "1440"))
PER_CLIP = 86400 // CLIPS


def line(i):
    t = i % 86400
    return "01.02.15 %02d:%02d:%02d A %.6f,N,%.6f,E,%d.%d,%d\r\n" % (
        t // 3600, t // 60 % 60, t % 60, 22.533333 + i * 0.000011, 114.05 + i * 0.000013, i % 120, i % 10, i % 360)


def timed(args):
    start = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    with tempfile.TemporaryDirectory() as tmp:
        logs = []
        for c in range(CLIPS):
            path = os.path.join(tmp, "GPS%04d.txt" % c)
            first = c * PER_CLIP
            with open(path, "w", newline="") as f:
                f.write("".join(line(i) for i in range(max(0, first - 1), first + PER_CLIP)))
            logs.append(path)
        whole = os.path.join(tmp, "day.txt")
        with open(whole, "w", newline="") as f:
            f.write("".join(line(i) for i in range(CLIPS * PER_CLIP)))
        runs = {"page": [], "gpx": [], "csv": [], "geojson": [], "kml": []}
        for _ in range(RUNS):
            runs["page"].append(timed([TOOL, "page", whole, os.path.join(tmp, "page.html")]))
            for fmt in ("gpx", "csv", "geojson", "kml"):
                runs[fmt].append(timed([TOOL, "export", "--format", fmt, "-o", os.path.join(tmp, "trip." + fmt)] + logs))
        rows = int(subprocess.run(["wc", "-l", os.path.join(tmp, "trip.csv")], capture_output=True,
                                  text=True).stdout.split()[0]) - 1
        page = statistics.median(runs["page"])
        print(f"{CLIPS} clips, {CLIPS * PER_CLIP} fixes; the CSV export holds {rows} rows")
        print(f"page of one log of the same fixes: {page * 1000:8.1f} ms")
        for fmt in ("gpx", "csv", "geojson", "kml"):
            m = statistics.median(runs[fmt])
            print(f"export --format {fmt:8}:         {m * 1000:8.1f} ms  ratio {m / page:.2f}x")


main()
