#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole player's CPU with the Track Chart open beside the same run with it closed.

  bench/app/compare-chart-playback.py [BUILD_DIR] [SECONDS] [ROUNDS]   (defaults: build, 60, 2)

Makes a camera card with one 1080p30 H.264 clip of SECONDS seconds and a GPS log of 3,600
fixes, then plays it ROUNDS times with the chart closed and ROUNDS times with it open, taking
turns (closed, open, closed, open, ...) so that the load of a shared machine falls on both
alike. Each run counts user + system seconds of the whole process tree (the browser's helpers
included) from launch to SECONDS seconds later. The chart is opened the way a user leaves it:
open when the player last closed (the user's settings, here in a folder of the run's own).
Needs an X server in DISPLAY.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from playbackcpu import make_card, measure  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
SECONDS = int(sys.argv[2]) if len(sys.argv) > 2 else 60
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 2


def settings(folder, chart_open):
    os.makedirs(os.path.join(folder, "rovana"), exist_ok=True)
    with open(os.path.join(folder, "rovana", "rovana.conf"), "w") as conf:
        conf.write("[TrackChart]\nopen=%s\n" % ("true" if chart_open else "false"))
    env = dict(os.environ, XDG_CONFIG_HOME=folder)
    return env


def chart_shown():
    """True when a window titled as the chart is on the X server (xwininfo, if installed)."""
    if not shutil.which("xwininfo"):
        return None
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    return "Track Chart - Rovana" in tree


def run(movie, folder, chart_open):
    env = settings(folder, chart_open)
    seen = {}
    # Look for the chart halfway through the run.
    timer = threading.Timer(SECONDS / 2, lambda: seen.setdefault("shown", chart_shown()))
    timer.start()
    used = measure([os.path.join(BUILD, "bin", "rovana"), movie], SECONDS, env)
    timer.cancel()
    return used, seen.get("shown")


def main():
    with tempfile.TemporaryDirectory() as card:
        movie = make_card(card, SECONDS)
        totals = {False: [], True: []}
        for round_ in range(ROUNDS):
            for chart_open in (False, True):
                with tempfile.TemporaryDirectory() as config:
                    used, shown = run(movie, config, chart_open)
                totals[chart_open].append(used)
                print(f"round {round_ + 1}: chart {'open  ' if chart_open else 'closed'} {used:6.2f} s"
                      + ("" if shown is None else f"  (chart window {'shown' if shown else 'not shown'})"),
                      flush=True)
        closed, opened = sum(totals[False]), sum(totals[True])
        print(f"CPU over {ROUNDS} x {SECONDS} s: chart closed {closed:.2f} s  open {opened:.2f} s  "
              f"ratio {opened / closed:.3f}x")


if __name__ == "__main__":
    main()
