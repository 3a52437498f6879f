#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""`rovana-gps track` beside `rovana-gps page` on the same log, in one run.

  bench/gps/compare-track-with-page.py [BUILD_DIR]     (default: build)

Writes a log of LINES lines (default 2,000,000) like the camera's, one fix a second, then
runs `track LOG > FILE` and `page LOG FILE` RUNS times each (default 5), alternating, with
the log in the page cache and both outputs in the same temporary folder. Reports the
median wall time of each, their ratio, and each one's peak resident memory against the
log's size; then the same memory figures for a log of as many one-letter lines, where one
56-byte record a line outweighs the text.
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
LINES = int(os.environ.get("LINES", "2000000"))
RUNS = int(os.environ.get("RUNS", "5"))


def write_camera_log(path, lines):
    with open(path, "w", newline="") as out:
        chunk = []
        for i in range(lines):
            t = 36000 + i
            lat = 0.0 if i < 5 else 22.533333 + i * 0.000011
            lon = 0.0 if i < 5 else 114.050000 + i * 0.000013
            chunk.append("%02d.%02d.%02d %2d:%02d:%02d A %.6f,N,%.6f,E,%d.%d,%d\r\n" % (
                1 + i // 86400 % 28, 2, 15, t // 3600 % 24, t // 60 % 60, t % 60, lat, lon,
                i % 120, i % 10, i % 360))
            if len(chunk) == 100000:
                out.write("".join(chunk))
                chunk = []
        out.write("".join(chunk))


def run(args, stdout_path=None):
    """Wall seconds and peak resident kilobytes of one run of the tool."""
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    start = time.perf_counter()
    process = subprocess.Popen([TOOL] + args, stdout=out)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if stdout_path:
        out.close()
    if status != 0:
        sys.exit("rovana-gps %s failed" % " ".join(args))
    return seconds, usage.ru_maxrss


def main():
    if not os.access(TOOL, os.X_OK):
        sys.exit("no %s: build the tree first" % TOOL)
    with tempfile.TemporaryDirectory(prefix="rovana-track-page.") as folder:
        log = os.path.join(folder, "GPS0001.txt")
        write_camera_log(log, LINES)
        size = os.path.getsize(log)
        track_out = os.path.join(folder, "track.txt")
        page_out = os.path.join(folder, "page.html")
        run(["page", log, page_out])  # the log into the page cache
        times = {"track": [], "page": []}
        memory = {"track": 0, "page": 0}
        for _ in range(RUNS):
            for name, args, stdout_path in (("track", ["track", log], track_out),
                                            ("page", ["page", log, page_out], None)):
                seconds, kilobytes = run(args, stdout_path)
                times[name].append(seconds)
                memory[name] = max(memory[name], kilobytes)
        track, page = statistics.median(times["track"]), statistics.median(times["page"])
        print("log: %d lines, %.1f MB" % (LINES, size / 1e6))
        print("track: %.3f s (median of %d), output %.1f MB, peak %.0f MB = %.2f x the log" % (
            track, RUNS, os.path.getsize(track_out) / 1e6, memory["track"] / 1024,
            memory["track"] * 1024 / size))
        print("page:  %.3f s (median of %d), output %.1f MB, peak %.0f MB = %.2f x the log" % (
            page, RUNS, os.path.getsize(page_out) / 1e6, memory["page"] / 1024,
            memory["page"] * 1024 / size))
        print("track / page: %.2f (goal: at most 2)" % (track / page))

        short = os.path.join(folder, "short.txt")
        with open(short, "w") as out:
            out.write("a\n" * LINES)
        seconds, kilobytes = run(["track", short], track_out)
        print("track of %d one-letter lines (%.1f MB): %.3f s, peak %.0f MB = %.1f x the log" % (
            LINES, os.path.getsize(short) / 1e6, seconds, kilobytes / 1024,
            kilobytes * 1024 / os.path.getsize(short)))


if __name__ == "__main__":
    main()
