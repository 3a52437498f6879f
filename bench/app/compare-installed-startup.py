#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player as the Debian package installs it beside the build tree's, in one run: seconds
from process start to its window on the X server, and to the map page of the first movie
of a demo card written (the movie opened and playing). The runs alternate; page cache warm.

  bench/app/compare-installed-startup.py [BUILD_DIR]     (default: build; RUNS=7)

Needs the package (scripts/package.sh) and an X server in DISPLAY.
"""
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
RUNS = int(os.environ.get("RUNS", "7"))


def has_window():
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    return '("rovana" "rovana")' in tree


def start(program, card, home):
    """Seconds to the window, and to the map page, for one start of program."""
    folder = os.path.dirname(os.path.realpath(program))
    pages = [os.path.join(folder, "Google-earth.html"), os.path.join(home, ".cache/rovana/Google-earth.html")]
    env = dict(os.environ, HOME=home, ROVANA_ONLINE_TILES="0")
    begun = time.monotonic()
    process = subprocess.Popen([program, card], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = page = None
    try:
        while page is None and time.monotonic() - begun < 60:
            now = time.monotonic() - begun
            if window is None and has_window():
                window = now
            if any(os.path.exists(p) for p in pages):
                page = now
            time.sleep(0.005)
    finally:
        process.kill()
        process.wait()
        for p in pages:
            if os.path.exists(p):
                os.remove(p)
    if window is None or page is None:
        raise SystemExit(f"{program}: no window or map page within a minute")
    return window, page


def main():
    debs = glob.glob(os.path.join(BUILD, "rovana_*_amd64.deb"))
    if not debs:
        raise SystemExit("no package in " + BUILD + ": run scripts/package.sh first")
    work = tempfile.mkdtemp(prefix="rovana-startup.")
    try:
        prefix = os.path.join(work, "root")
        subprocess.run(["dpkg-deb", "-x", debs[0], prefix], check=True)
        card = os.path.join(work, "card")
        subprocess.run(["bash", os.path.join(ROOT, "scripts/make-demo-card.sh"), card, "3"], check=True,
                       stdout=subprocess.DEVNULL)
        home = os.path.join(work, "home")
        os.makedirs(home)
        programs = {"installed": os.path.join(prefix, "usr/bin/rovana"),
                    "build tree": os.path.join(BUILD, "bin/rovana")}
        start(programs["build tree"], card, home)  # one unmeasured start to warm the cache
        results = {name: [] for name in programs}
        for _ in range(RUNS):
            for name, program in programs.items():
                results[name].append(start(program, card, home))
        for what, index in (("start to window", 0), ("start to map page", 1)):
            i = statistics.median(r[index] for r in results["installed"])
            b = statistics.median(r[index] for r in results["build tree"])
            print(f"{what:18} installed {i:6.3f} s  build tree {b:6.3f} s  ratio {i / b:.2f}x  (median of {RUNS})")
    finally:
        shutil.rmtree(work)


main()
