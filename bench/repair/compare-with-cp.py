#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Repairing a large cut-short movie against cp of the same file, side by side.

compare-with-cp.py REPAIR_TOOL [--size-mb 1024] [--rounds 3] [--audio aac|pcm] [--work DIR] [--keep DIR]

Makes a camera-like movie (1080p30 H.264 at about 20 Mbit/s with AAC or PCM, one clip encoded
once and repeated by stream copy up to the size asked for), cuts it inside its last
picture as a power loss would, then times `cp` of the cut file and `rovana-repair` of it,
alternating, with the file in the page cache for both. Prints each round, the median wall
times, their ratio (goal: under 1.5) and the repair's peak resident memory from
/usr/bin/time -v (goal: under 64 MB).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def make_movie(folder, size_mb, audio="aac"):
    clip = os.path.join(folder, "clip.MOV")
    run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=10",
         "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=10", "-ac", "2",
         "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "20M", "-g", "30",
         "-x264-params", "repeat-headers=1", "-pix_fmt", "yuv420p"]
        + (["-c:a", "aac", "-b:a", "128k"] if audio == "aac" else ["-c:a", "pcm_s16le"]) + [
         "-f", "mov", clip])
    loops = max(1, int(size_mb * 1024 * 1024 / os.path.getsize(clip)))
    whole = os.path.join(folder, "FILE0001.MOV")
    run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-stream_loop", str(loops - 1), "-i", clip,
         "-c", "copy", "-f", "mov", whole])
    os.remove(clip)
    # Cut inside the last picture but one thousandth: the tail of a recording in progress.
    size = os.path.getsize(whole)
    cut = os.path.join(folder, "FILE0002.MOV")
    with open(whole, "rb") as source, open(cut, "wb") as target:
        left = int(size * 0.98)
        while left > 0:
            block = source.read(min(left, 16 << 20))
            target.write(block)
            left -= len(block)
    return whole, cut


def timed(command):
    start = time.monotonic()
    run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def peak_kb(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + command, check=True, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    for line in result.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split()[-1])
    return -1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--size-mb", type=int, default=1024)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--audio", choices=("aac", "pcm"), default="aac")
    parser.add_argument("--work", default=None)
    parser.add_argument("--keep", default=None, help="make the movies here once and keep them for the next run")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp(prefix="rovana-repair-bench.", dir=args.work)
    try:
        whole, cut = os.path.join(folder, "FILE0001.MOV"), os.path.join(folder, "FILE0002.MOV")
        if not (os.path.exists(whole) and os.path.exists(cut)):
            os.makedirs(folder, exist_ok=True)
            whole, cut = make_movie(folder, args.size_mb, args.audio)
        print(f"cut movie: {os.path.getsize(cut) / 2**20:.0f} MiB, reference {os.path.getsize(whole) / 2**20:.0f} MiB")
        copy = os.path.join(folder, "copy.MOV")
        out = os.path.join(folder, "FILE0002-repaired.MOV")
        repair = [args.tool, "--reference", whole, cut, "-o", out]
        timed(["cat", cut])  # into the page cache for both
        cp_times, repair_times = [], []
        for round_number in range(args.rounds):
            for name, command, times, target in (("cp", ["cp", cut, copy], cp_times, copy),
                                                 ("repair", repair, repair_times, out)):
                if os.path.exists(target):
                    os.remove(target)
                times.append(timed(command))
                print(f"round {round_number + 1}: {name:6s} {times[-1]:.2f} s")
        os.remove(out)
        peak = peak_kb(repair)
        cp_median, repair_median = statistics.median(cp_times), statistics.median(repair_times)
        print(f"median: cp {cp_median:.2f} s, repair {repair_median:.2f} s, ratio {repair_median / cp_median:.2f} "
              f"(goal under 1.5)")
        print(f"repair peak resident memory: {peak / 1024:.1f} MiB (goal under 64)")
        check = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name,nb_frames", "-of",
                                "csv=p=0", out], capture_output=True, text=True)
        print("copy's streams:", check.stdout.strip().replace("\n", "; "))
    finally:
        if args.keep:
            for name in ("copy.MOV", "FILE0002-repaired.MOV"):
                if os.path.exists(os.path.join(folder, name)):
                    os.remove(os.path.join(folder, name))
        else:
            shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
