#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole player's memory and CPU beside gst-play-1.0 and VLC, in one run, on the same cards.

  bench/media/compare-memory.py [--build DIR] [--rovana PROGRAM] [--cache DIR] [--repeat R]
                                [--seconds S] [--sizes 1080p,4k] [--sound none,null-sink]

Each player plays a camera's card (one movie and its 3,600-fix GPS log) for S seconds (30 unless
--seconds says otherwise) under a private Xvfb of 1920x1200, the three one right after the other,
and each is reported with:

  PSS       the process tree's proportional set sizes summed (/proc/PID/smaps_rollup) at the end
            of the S seconds: what the tree costs the machine, shared libraries shared out fairly;
  peak RSS  the highest the tree's resident sets, summed, reached while it played (sampled every
            0.2 s), and each process's own high-water mark (VmHWM);
  CPU       the tree's CPU time (user and system, from its start; not wall time) over the S s;

then the same per process and, for the player's own process, CPU per thread. Sizes: "1080p", a
1080p30 H.264 movie, and "4k", a 3840x2160 30 fps H.265 movie (its encoding takes minutes: --cache
keeps the movies for the next run). Sound settings as in compare-with-gst-play.py: "none" (no sound
server to reach) and "null-sink" (a private PulseAudio server with a null sink). R (default 2)
repeats every measurement, side by side: on a shared machine CPU figures move with the load, so
the medians of the ratios are the figures to read. --rovana measures another build of the
program (a copy of an older one, beside its Skin folder) in place of DIR's.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

import desktop_session as desktop
import peer_players as peers
import whole_player

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MIB = 1024.0
SAMPLE_SECONDS = 0.2


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder")
    parser.add_argument("--rovana", help="the rovana program to measure (default: the build's)")
    parser.add_argument("--cache", help="a folder that keeps the movies made, for the next run")
    parser.add_argument("--repeat", type=int, default=2, help="side-by-side repetitions")
    parser.add_argument("--seconds", type=int, default=30, help="seconds each player plays")
    parser.add_argument("--sizes", default="1080p,4k", help="comma-separated: 1080p, 4k")
    parser.add_argument("--sound", default="none,null-sink", help="sound settings: none, null-sink")
    return parser.parse_args()


def uhd_card(clips, seconds):
    """The 4K H.265 card: its movie made once (slow), the GPS log as for the others."""
    size = "3840x2160"
    movie = os.path.join(clips, f"card-{size}-{seconds}s", "DCIM", "100MEDIA", "AMBA0001.MOV")
    if not os.path.exists(movie):
        os.makedirs(os.path.dirname(movie), exist_ok=True)
        peers.ffmpeg("-f", "lavfi", "-i", f"testsrc2=size={size}:rate=30:duration={seconds}", "-f", "lavfi", "-i",
                     f"sine=frequency=220:duration={seconds}", "-c:v", "libx265", "-preset", "ultrafast",
                     "-x265-params", "log-level=error", "-tag:v", "hvc1", "-pix_fmt", "yuv420p", "-c:a", "aac",
                     "-shortest", movie + ".part.MOV")
        os.rename(movie + ".part.MOV", movie)
    return whole_player.make_card(clips, size, seconds)


# ---- memory of a process tree

def status_kib(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def measure(command, seconds):
    """Runs command for seconds: the tree's CPU, PSS at the end, peak summed RSS, and per process
    (name, CPU, PSS, VmHWM), and the root's threads' CPU."""
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        began = time.monotonic()
        peak_rss = 0
        hwm = {}
        while time.monotonic() - began < seconds and proc.poll() is None:
            _, members = whole_player.tree(proc.pid)
            rss = 0
            for pid in members:
                rss += status_kib(pid, "VmRSS")
                hwm[pid] = max(hwm.get(pid, 0), status_kib(pid, "VmHWM"))
            peak_rss = max(peak_rss, rss)
            time.sleep(SAMPLE_SECONDS)
        table, members = whole_player.tree(proc.pid)
        cpu = whole_player.snapshot(proc.pid)
        pss = {pid: pss_kib(pid) for pid in members}
        for pid in members:
            hwm[pid] = max(hwm.get(pid, 0), status_kib(pid, "VmHWM"))
        # runuser and env hold next to nothing: they stay in the sums, and out of the breakdown.
        processes = sorted(((table[pid][1], table[pid][2], pss[pid], hwm.get(pid, 0)) for pid in members),
                           key=lambda p: -p[2])
        threads = cpu["threads"]
        if os.path.basename(command[0]) == "runuser":
            player = [pid for pid in members if table[pid][1] == "vlc"]
            threads = whole_player.threads(player[0]) if player else {}
        return {"cpu": cpu["total"], "pss": sum(pss.values()), "peak_rss": peak_rss, "processes": processes,
                "threads": sorted(threads.items(), key=lambda t: -t[1]), "ended_early": proc.poll() is not None}
    finally:
        whole_player.end_tree(proc)


def report(label, results):
    print(f"\n  {label}")
    print(f"    {'player':<10} {'CPU s':>7} {'PSS MiB':>9} {'peak RSS MiB':>13}   to VLC: CPU    PSS   peak RSS")
    vlc = results.get("VLC")
    ratios = {}
    for name, r in results.items():
        line = f"    {name:<10} {r['cpu']:7.2f} {r['pss'] / MIB:9.0f} {r['peak_rss'] / MIB:13.0f}"
        if vlc and name != "VLC":
            ratios[name] = (r["cpu"] / vlc["cpu"], r["pss"] / vlc["pss"], r["peak_rss"] / vlc["peak_rss"])
            line += "        {:5.2f}x {:5.2f}x {:5.2f}x".format(*ratios[name])
        if r["ended_early"]:
            line += "   (ended before the time was out)"
        print(line)
    for name, r in results.items():
        print(f"    {name} by process (CPU s, PSS MiB, VmHWM MiB): "
              + ", ".join(f"{p[0]} {p[1]:.1f}/{p[2] / MIB:.0f}/{p[3] / MIB:.0f}" for p in r["processes"]
                          if p[2] >= 1024 or p[1] >= 0.1))
        print(f"    {name} threads (CPU s): "
              + ", ".join(f"{t} {cpu:.1f}" for t, cpu in r["threads"][:12] if cpu >= 0.1))
    return ratios


def summarise(all_ratios):
    print("\nMedians over the runs of rovana's ratios to VLC (CPU time, PSS, peak RSS):")
    for setting, runs in all_ratios.items():
        runs = [r["rovana"] for r in runs if "rovana" in r]
        if not runs:
            continue
        medians = [statistics.median(r[i] for r in runs) for i in range(3)]
        print(f"  {setting}: CPU {medians[0]:.2f}x, PSS {medians[1]:.2f}x, peak RSS {medians[2]:.2f}x"
              f"   (runs: {'; '.join(', '.join(f'{v:.2f}' for v in r) for r in runs)})")


def main():
    args = parse_args()
    rovana = os.path.abspath(args.rovana or os.path.join(args.build, "bin", "rovana"))
    for tool in ("ffmpeg", "gst-play-1.0", "Xvfb"):
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is missing (scripts/install-deps.sh installs it)")
    if not os.path.exists(rovana):
        raise SystemExit(f"{rovana} is missing: build the rovana target first")
    work = tempfile.mkdtemp(prefix="rovana-memory-bench.")
    os.chmod(work, 0o755)
    clips = os.path.abspath(args.cache) if args.cache else work
    os.makedirs(clips, exist_ok=True)
    sizes = list(filter(None, args.sizes.split(",")))
    xvfb = None
    try:
        sounds = desktop.sound_settings(list(filter(None, args.sound.split(","))), work)
        cards = {}
        for size in sizes:
            movie_seconds = args.seconds + 5
            cards[size] = (whole_player.make_card(clips, "1920x1080", movie_seconds) if size == "1080p"
                           else uhd_card(clips, movie_seconds))
        xvfb = desktop.start_player_screen(work)
        print(f"load average at start {os.getloadavg()[0]:.2f} on {os.cpu_count()} cores; {rovana}")
        print(f"Each player {args.seconds} s on a card with a 3,600-fix log; CPU is CPU time (user + system) of "
              "the tree, PSS at the end, peak RSS the tree's summed resident set at its highest")
        all_ratios = {}
        for size in sizes:
            movie = cards[size]
            for run in range(args.repeat):
                for make_sound in sounds:
                    with make_sound() as sound:
                        load = os.getloadavg()[0]
                        results = {"rovana": measure([rovana, movie], args.seconds),
                                   "gst-play": measure(whole_player.GST_PLAY + [movie], args.seconds)}
                        if shutil.which("cvlc"):
                            log = peers.vlc_log(work, "vlc-memory.log")
                            results["VLC"] = measure(peers.vlc_command(movie, work, log), args.seconds)
                    setting = f"{size}, {sound.name}"
                    all_ratios.setdefault(setting, []).append(
                        report(f"{setting}, run {run + 1} (load {load:.2f})", results))
        summarise(all_ratios)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait(timeout=20)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
