#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Exporting three minutes of 1080p across three clips: rovana-export beside
`ffmpeg -f concat -c copy` over the same stretch, side by side in one run, with the peak
memory of each (GNU time's maximum resident set size).

The clips (85 s each, 1080p30 H.264 at a camera's 12 Mbit/s, a key frame every second,
AAC sound) are made once and kept in the machine's temporary folder. The stretch starts
20 s into the first clip and ends 30 s into the third: 65 + 85 + 30 = 180 s. Each tool runs RUNS times, taking
turns, on a warm page cache; the median counts. rovana-export syncs its file to the disk
before naming it, ffmpeg does not: its time is shown with and without a sync after it.

usage: compare-with-ffmpeg-concat.py [BUILD_BIN (default build/bin)] [RUNS (default 5)]"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

CLIP_SECONDS = 85
FROM_S = 20       # into the first clip
STRETCH_S = 180   # three minutes


def make_clips(folder):
    os.makedirs(folder, exist_ok=True)
    paths = []
    for n in range(1, 4):
        path = os.path.join(folder, f"CLIP{n:04d}.MP4")
        paths.append(path)
        if os.path.exists(path):
            continue
        subprocess.run([
            "ffmpeg", "-nostdin", "-v", "error", "-y",
            "-f", "lavfi", "-i", f"testsrc2=size=1920x1080:rate=30:duration={CLIP_SECONDS}",
            "-f", "lavfi", "-i", f"sine=frequency=110:sample_rate=48000:duration={CLIP_SECONDS}",
            "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "12M", "-maxrate", "12M",
            "-bufsize", "24M", "-g", "30", "-bf", "0", "-pix_fmt", "yuv420p",
            "-c:a", "aac", "-b:a", "128k", path + ".part.mp4"], check=True)
        os.rename(path + ".part.mp4", path)
    return paths


def timed(command):
    """Wall seconds and peak resident kB of command, through GNU time."""
    start = time.perf_counter()
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, capture_output=True, text=True)
    wall = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}\n{result.stderr}")
    return wall, int(result.stderr.strip().splitlines()[-1])


def main():
    bin_dir = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    clips = make_clips(os.path.join(tempfile.gettempdir(), "rovana-bench-export-clips"))
    start_s = FROM_S
    end_s = start_s + STRETCH_S
    stretch = STRETCH_S
    with tempfile.TemporaryDirectory(dir=os.path.dirname(clips[0])) as out:
        listing = os.path.join(out, "list.txt")
        with open(listing, "w") as f:
            f.write(f"file '{clips[0]}'\ninpoint {FROM_S}\n")
            f.write(f"file '{clips[1]}'\n")
            f.write(f"file '{clips[2]}'\noutpoint {end_s - 2 * CLIP_SECONDS}\n")
        rovana, ffmpeg, ffmpeg_sync = [], [], []
        rovana_kb, ffmpeg_kb = [], []
        for run in range(runs):
            target = os.path.join(out, f"rovana{run}.mp4")
            wall, kb = timed([os.path.join(bin_dir, "rovana-export"), "--from", str(start_s), "--to",
                              str(end_s), "-o", target] + clips)
            rovana.append(wall)
            rovana_kb.append(kb)
            size = os.path.getsize(target)
            os.remove(target)
            target = os.path.join(out, f"ffmpeg{run}.mp4")
            wall, kb = timed(["ffmpeg", "-nostdin", "-v", "error", "-f", "concat", "-safe", "0", "-i", listing,
                              "-c", "copy", target])
            t0 = time.perf_counter()
            fd = os.open(target, os.O_RDONLY)
            os.fsync(fd)
            os.close(fd)
            ffmpeg.append(wall)
            ffmpeg_sync.append(wall + time.perf_counter() - t0)
            ffmpeg_kb.append(kb)
            ffmpeg_size = os.path.getsize(target)
            os.remove(target)
        r, f, fs = statistics.median(rovana), statistics.median(ffmpeg), statistics.median(ffmpeg_sync)
        print(f"stretch: {stretch} s of 1080p30 at 12 Mbit/s across three {CLIP_SECONDS} s clips, "
              f"median of {runs} runs")
        print(f"{'':28}{'seconds':>10}{'peak MB':>10}{'output MB':>11}")
        print(f"{'rovana-export (synced)':28}{r:10.3f}{max(rovana_kb) / 1024:10.1f}{size / 1e6:11.1f}")
        print(f"{'ffmpeg -f concat -c copy':28}{f:10.3f}{max(ffmpeg_kb) / 1024:10.1f}{ffmpeg_size / 1e6:11.1f}")
        print(f"{'  the same, then fsync':28}{fs:10.3f}")
        print(f"ratio rovana-export / ffmpeg: {r / f:.2f}x (goal <= 1.2x); against ffmpeg + fsync: {r / fs:.2f}x")
        print(f"rovana-export peak memory: {max(rovana_kb) / 1024:.1f} MB (goal < 64 MB)")


if __name__ == "__main__":
    main()
