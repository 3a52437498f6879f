#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player's start beside a minimal Qt program that shows a QWebEngineView loading the
same start page, in one run: seconds from process start to the start page loaded, and the
resident memory of the whole process tree (the browser's helper processes included).

  bench/app/compare-startup.py [BUILD_DIR]     (default: build; RUNS=5)

Warm: the runs alternate, page cache warm. Cold: before each run the page cache is dropped
(needs root; skipped otherwise). Needs an X server in DISPLAY.
"""
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
PROBE = os.path.join(BUILD, "bin", "probe_startup")
RUNS = int(os.environ.get("RUNS", "5"))


def run(mode, cold):
    if cold:
        subprocess.run(["sync"])
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
    out = subprocess.run([PROBE, mode], capture_output=True, text=True, timeout=120).stdout
    for line in out.splitlines():
        if line.startswith("ready "):
            parts = line.split()
            return float(parts[1]), int(parts[3]) / 1024.0
    raise SystemExit("no ready line from " + mode)


def main():
    can_drop = os.geteuid() == 0 and os.access("/proc/sys/vm/drop_caches", os.W_OK)
    for cold in ([False, True] if can_drop else [False]):
        results = {"rovana": [], "minimal": []}
        run("rovana", False)  # one unmeasured start, so both warm runs find the same cache
        for _ in range(RUNS):
            for mode in ("minimal", "rovana"):
                results[mode].append(run(mode, cold))
        label = "cold" if cold else "warm"
        for what, index, unit in (("start to page loaded", 0, "s"), ("tree RSS", 1, "MB")):
            r = statistics.median(x[index] for x in results["rovana"])
            m = statistics.median(x[index] for x in results["minimal"])
            print(f"{label:4} {what:22} rovana {r:8.3f} {unit}  minimal web view {m:8.3f} {unit}  ratio {r / m:.2f}x")


main()
