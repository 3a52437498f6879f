#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""File Save's copy of a large movie beside `cp` of the same file, in one run: wall and CPU
seconds of each, median and best over the runs, and their ratios. VERBOSE=1 shows each run.

  bench/app/compare-copy-with-cp.py [BUILD_DIR] [--dir FOLDER] [--mb SIZE]
      (defaults: build, a temporary folder under /tmp, 1024 MB; RUNS=5)

The runs alternate, each going first in every other round, page cache warm; before each, the previous copy is removed and every
dirty page written out (sync), so that no run pays for another's write-back. The copies are
made in the same folder (one file system) as the movie, as a user saving beside the card's
movies would.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def timed(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def make_movie(path, megabytes):
    # Incompressible bytes, as a movie's are; one random megabyte varied per block is enough
    # for the copy, which does not look at them.
    block = bytearray(os.urandom(1 << 20))
    with open(path, "wb") as f:
        for i in range(megabytes):
            block[:8] = i.to_bytes(8, "little")
            f.write(block)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--dir", default=None)
    parser.add_argument("--mb", type=int, default=1024)
    args = parser.parse_args()
    probe = os.path.join(os.path.abspath(args.build), "bin", "probe_movie_copy")
    runs = int(os.environ.get("RUNS", "5"))
    folder = tempfile.mkdtemp(prefix="rovana-copy-bench.", dir=args.dir)
    try:
        movie = os.path.join(folder, "AMBA0001.MOV")
        make_movie(movie, args.mb)
        target = os.path.join(folder, "TRIP.MOV")
        commands = {"rovana": [probe, movie, target], "cp": ["cp", movie, target]}
        results = {name: [] for name in commands}
        for round in range(runs + 1):
            # Each goes first in every other round, so neither gains from the order.
            order = list(commands.items())
            if round % 2:
                order.reverse()
            for name, command in order:
                if os.path.exists(target):
                    os.remove(target)
                os.sync()
                measured = timed(command)
                if os.path.getsize(target) != os.path.getsize(movie):
                    raise SystemExit(name + " made a copy of the wrong size")
                if os.environ.get("VERBOSE"):
                    print(f"  round {round} {name:6} wall {measured[0]:.3f} cpu {measured[1]:.3f}")
                if round > 0:  # the first round only warms the cache
                    results[name].append(measured)
        print(f"{args.mb} MB movie, {runs} runs each:")
        for index, what in ((0, "wall"), (1, "CPU")):
            for summary in (statistics.median, min):
                r = summary(x[index] for x in results["rovana"])
                c = summary(x[index] for x in results["cp"])
                ratio = r / c if c > 0 else float("nan")
                print(f"  {what:4} {summary.__name__:6} rovana {r:7.3f} s   cp {c:7.3f} s   ratio {ratio:.2f}x")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


main()
