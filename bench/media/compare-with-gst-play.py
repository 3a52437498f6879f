#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Rovana's playback engine beside GStreamer's own tools and VLC, in one run, on the same files.

  bench/media/compare-with-gst-play.py [CLIP_OR_FOLDER] [--build DIR] [--runs N] [--repeat R]
                                       [--only SECTION,...] [--sound SETTING,...]

CLIP_OR_FOLDER is a movie, or a folder whose movies (.mov .mp4 .avi .wmv .mkv .m4a .mp3, any
case) are all measured, so that anyone can compare on their own camera's files; without it
the script makes a 20 s 1080p30 H.264 + AAC clip with ffmpeg. DIR is the build folder
(default: build). Everything runs under a private Xvfb of 1920x1200 (the fullscreen section
under one of 1920x1080; both started with -ac, so VLC can draw as an ordinary user), the
players with the same sinks (ximagesink or VLC's xcb_x11, autoaudiosink) and the video at its
own size. Sections (all unless --only names some):

  broken    Open to failure, for four broken kinds made from the first clip: its first 200 kB
            (a movie cut short by a power loss, its index missing), an empty file, 64 kB of
            random bytes and a folder named like a movie. For each, N opens by the engine
            (OpenMovie) in turn with N verdicts of GStreamer's discoverer on the same file
            (the library call gst-discoverer-1.0 makes), both timed in one process.
  playback  Playback of each clip to its end, the engine (polling for the end every 500 ms,
            as the window does) and gst-play-1.0 one after the other: CPU seconds, maximum
            resident set, and video frames dropped (from the QoS messages each pipeline
            posts).
  first     The engine's first frame beside gst-play-1.0's, and its resident set over 200
            open/close cycles (with ASAN_BUILD=<a build with -fsanitize=address>, the same
            loop under LeakSanitizer).
  uhd       A 4K30 H.265 clip of 30 s (3840x2160, made with ffmpeg) played to its end by the
            engine, gst-play-1.0 and VLC (cvlc as the user "nobody"): CPU and frames dropped
            (VLC's from its "too late" reports).
  whole     The whole player (the rovana program with its browser) on a 60 s clip with a
            3,600-fix GPS log at 1080p30 and at 720p30, beside gst-play-1.0 and VLC: CPU of
            each process tree over the minute, and the player's own breakdown by process and
            by thread (GStreamer names each streaming thread after the element whose task it
            runs, libav its decoder threads). Halfway, whether each picture moves and, with a
            sound server, whether each player plays to its sink.
  fullscreen  The whole player full screen (its window, then the F key) on a screen of its own
            of 1920x1080, the 1080p30 clip, beside VLC --fullscreen and gst-play-1.0 (no full
            screen, but a window of the movie's size, the screen's): CPU over 40 s once the
            picture fills the screen, and the player's breakdown over those 40 s.
  seeks     On a 60 s 1080p30 clip with a key frame a second, 50 random positions, each sought
            key-frame and accurate, paused, by the engine's back end and by a minimal playbin
            program in turn: request to the first frame reaching the sink (a pad probe).
  drag      A one-second drag across the whole slider of that clip: pictures that reached the
            sink.
  step      20 frame steps forward, then 20 back, on that clip: median time of each.

The whole and fullscreen sections run once per sound setting that --sound names (both unless it
says otherwise): "none", no sound server to reach (on a machine without a sound card, no sound
device at all), and "null-sink", a private PulseAudio server whose only sink is a null sink that
keeps real time, as a desktop's sound server does; all three players play to it, VLC too (its
socket lets any user in). Each setting's three players run one right after the other.

The engine draws into the window's own video area of 580x360 in the uhd section (the
player scales the picture there; gst-play-1.0 and VLC show it at its own size). --cache DIR
keeps the clips made (a 4K H.265 clip takes minutes to encode) for the next run.
N is 20 unless --runs says otherwise; R (default 1) repeats the uhd, whole, fullscreen and
seeks sections, each repetition side by side, for machines whose load changes.
"""
import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import tempfile
import time

# The modules beside this script.
import desktop_session as desktop
import peer_players as peers
import whole_player

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MOVIE_EXTENSIONS = (".mov", ".mp4", ".avi", ".wmv", ".mkv", ".m4a", ".mp3", ".wma")
STAMP = re.compile(r"^(\d+):(\d+):(\d+\.\d+)")
QOS = re.compile(r"qos message: .*?element '([^']+)'.*?processed=\(guint64\)(\d+), dropped=\(guint64\)(\d+)")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("clips", nargs="?", help="a movie, or a folder of movies")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder")
    parser.add_argument("--runs", type=int, default=20, help="opens per broken kind")
    parser.add_argument("--repeat", type=int, default=1, help="repetitions of uhd, whole, fullscreen and seeks")
    parser.add_argument("--only", default="", help="comma-separated sections to run")
    parser.add_argument("--cache", help="a folder that keeps the clips the sections make, for the next run")
    parser.add_argument("--sound", default="none,null-sink",
                        help="sound settings for the whole and fullscreen sections: none, null-sink")
    return parser.parse_args()


def find_clips(argument):
    if os.path.isdir(argument):
        clips = sorted(os.path.join(argument, name) for name in os.listdir(argument)
                       if name.lower().endswith(MOVIE_EXTENSIONS) and os.path.isfile(os.path.join(argument, name)))
    else:
        clips = [argument]
    if not clips:
        raise SystemExit(f"no movies in {argument}")
    return [os.path.abspath(clip) for clip in clips]


def make_clip(work):
    clip = os.path.join(work, "bench-1080p30.MOV")
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc2=size=1920x1080:rate=30:duration=20", "-f", "lavfi", "-i",
                    "sine=frequency=440:sample_rate=48000:duration=20", "-c:v", "libx264", "-preset", "veryfast",
                    "-pix_fmt", "yuv420p", "-g", "60", "-c:a", "aac", "-shortest", clip], check=True)
    return clip


def make_broken(work, clip):
    broken = {}
    with open(clip, "rb") as f:
        head = f.read(200 * 1024)
    broken["cut short (200 kB head)"] = os.path.join(work, "cut-short.MOV")
    with open(broken["cut short (200 kB head)"], "wb") as f:
        f.write(head)
    broken["empty"] = os.path.join(work, "empty.MOV")
    open(broken["empty"], "wb").close()
    broken["random bytes"] = os.path.join(work, "random.MOV")
    with open(broken["random bytes"], "wb") as f:
        f.write(random.Random(7).randbytes(64 * 1024))
    broken["folder"] = os.path.join(work, "folder.MOV")
    os.makedirs(broken["folder"])
    return broken


def values(text, key):
    return [float(line.split()[1]) for line in text.splitlines() if line.startswith(key + " ")]


def summary(samples):
    return f"median {statistics.median(samples) * 1000:7.2f} ms  worst {max(samples) * 1000:7.2f} ms"


def open_to_failure(probe, broken, runs):
    print(f"\nOpen to failure, {runs} runs each, in turn in one process (engine: OpenMovie; discoverer: the "
          "library call gst-discoverer-1.0 makes)")
    verdicts = []
    for kind, path in broken.items():
        both = run_probe(probe, "open-and-discover", path, runs)
        ours = [ms / 1000 for ms in values(both, "open_ms")]
        theirs = [ms / 1000 for ms in values(both, "discover_ms")]
        tool = []
        for _ in range(runs):
            start = time.monotonic()
            subprocess.run(["gst-discoverer-1.0", path], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            tool.append(time.monotonic() - start)
        if len(ours) != runs or len(theirs) != runs:
            raise SystemExit(f"the probe did not report {runs} runs for {kind}")
        ratio = max(ours) / max(theirs)
        verdicts.append((kind, ratio, max(ours)))
        print(f"  {kind:<24} rovana {summary(ours)}   discoverer {summary(theirs)}   worst ratio {ratio:5.2f}x"
              f"   (gst-discoverer-1.0 command: {summary(tool)})")
    return verdicts


def run_probe(probe, mode, path, count):
    run = subprocess.run([probe, mode, path, str(count)], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         errors="replace", timeout=600)
    return run.stdout


def dropped_frames(log):
    """Frames dropped on the video path, from the QoS messages in a GST_BUS debug log."""
    most = {}
    for element, processed, dropped in QOS.findall(log):
        if "audio" in element or element.startswith(("aconv", "aresample", "pulsesink", "alsasink", "fakeaudio")):
            continue
        most[element] = max(most.get(element, 0), int(dropped))
    return sum(most.values()), most


def play_to_end(command, work):
    """Runs command to its end: CPU seconds, max resident set (KiB), dropped frames, wall seconds."""
    log = os.path.join(work, "bus.log")
    env = dict(os.environ, GST_DEBUG="GST_BUS:5", GST_DEBUG_NO_COLOR="1", GST_DEBUG_FILE=log)
    start = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("did not play to the end: " + " ".join(command))
    with open(log, errors="replace") as f:
        dropped, by_element = dropped_frames(f.read())
    os.remove(log)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, dropped, by_element, wall


def playback(probe, clips, work):
    print("\nPlayback to the end (same sinks, video at its own size; one after the other)")
    for clip in clips:
        ours = play_to_end([probe, "play-to-end", clip], work)
        theirs = play_to_end(["gst-play-1.0", "--no-interactive", "--videosink=ximagesink",
                              "--audiosink=autoaudiosink", clip], work)
        print(f"  {os.path.basename(clip)} ({theirs[4]:.1f} s)")
        print(f"    CPU        rovana {ours[0]:7.2f} s     gst-play {theirs[0]:7.2f} s     ratio {ours[0] / theirs[0]:5.3f}x")
        print(f"    max RSS    rovana {ours[1] / 1024:7.1f} MiB   gst-play {theirs[1] / 1024:7.1f} MiB   "
              f"ratio {ours[1] / theirs[1]:5.3f}x")
        print(f"    dropped    rovana {ours[2]:7d}         gst-play {theirs[2]:7d}         "
              f"(by element: {ours[3] or '-'} | {theirs[3] or '-'})")


def stamp_seconds(line):
    m = STAMP.match(line)
    return int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3)) if m else None


def first_stamp(text, needle):
    for line in text.splitlines():
        if needle in line:
            return stamp_seconds(line)
    return None


def first_frame(command, start_marker):
    env = dict(os.environ, GST_DEBUG="basesink:5,rovana-bench:4", GST_DEBUG_NO_COLOR="1")
    proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, errors="replace")
    time.sleep(3)
    proc.terminate()
    _, err = proc.communicate(timeout=20)
    shown = first_stamp(err, "gst_base_sink_do_preroll:<ximagesink")
    start = first_stamp(err, start_marker) if start_marker else 0.0
    if shown is None or start is None:
        raise SystemExit("no first frame seen for: " + " ".join(command))
    return shown - start


def first_frame_and_memory(probe, clip, work):
    frames = {"rovana": [], "gst-play": []}
    for _ in range(3):
        frames["rovana"].append(first_frame([probe, "first-frame", clip], "open-start"))
        frames["gst-play"].append(first_frame(["gst-play-1.0", "--no-interactive", "--videosink=ximagesink",
                                               "--audiosink=autoaudiosink", clip], None))
    ours, ref = statistics.median(frames["rovana"]), statistics.median(frames["gst-play"])
    print(f"\nFirst frame (median of 3): rovana {ours:.3f} s   gst-play {ref:.3f} s   ratio {ours / ref:.2f}x")

    small = os.path.join(work, "cycle.mp4")
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc=size=320x240:rate=15:duration=2", "-f", "lavfi", "-i", "sine=duration=2",
                    "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                    small], check=True)
    cycles = dict(line.split() for line in run_probe(probe, "cycles", small, 200).splitlines()
                  if len(line.split()) == 2)
    print(f"Memory: resident set after 10 open/close cycles {cycles.get('rss_after_10_kib')} KiB, after 200 "
          f"{cycles.get('rss_after_200_kib')} KiB, growth {cycles.get('growth_percent')} %")
    asan_build = os.environ.get("ASAN_BUILD")
    if asan_build:
        asan_probe = os.path.join(os.path.abspath(asan_build), "bin", "probe_media_player")
        for count in ("10", "200"):
            run = subprocess.run([asan_probe, "cycles", small, count], stdin=subprocess.DEVNULL, capture_output=True,
                                 text=True, errors="replace", env=dict(os.environ, ASAN_OPTIONS="detect_leaks=1"))
            summary_lines = [line for line in run.stderr.splitlines() if line.startswith("SUMMARY")]
            print(f"Leak check, {count} cycles: {summary_lines[0] if summary_lines else 'no leak reported'}")


def main():
    args = parse_args()
    sections = set(filter(None, args.only.split(","))) or {"broken", "playback", "first", "uhd", "whole",
                                                            "fullscreen", "seeks", "drag", "step"}
    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bin", "probe_media_player")
    for tool in ("ffmpeg", "gst-play-1.0", "gst-discoverer-1.0", "Xvfb"):
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is missing (scripts/install-deps.sh installs it)")
    if not os.path.exists(probe):
        raise SystemExit(f"{probe} is missing: build the probe_media_player target first")
    work = tempfile.mkdtemp(prefix="rovana-media-bench.")
    os.chmod(work, 0o755)
    xvfb = None
    try:
        sounds = desktop.sound_settings(list(filter(None, args.sound.split(","))), work)
        xvfb = desktop.start_player_screen(work)
        print(f"load average at start {os.getloadavg()[0]:.2f} on {os.cpu_count()} cores")
        if sections & {"broken", "playback", "first"}:
            clips = find_clips(args.clips) if args.clips else [make_clip(work)]
            print(f"clips: {', '.join(os.path.basename(c) for c in clips)}")
            if "broken" in sections:
                verdicts = open_to_failure(probe, make_broken(work, clips[0]), args.runs)
                for kind, ratio, worst in verdicts:
                    goal = "met" if ratio <= 2.0 and worst <= 0.5 else "NOT met"
                    print(f"  goal (worst within 2x of the discoverer's, never above 0.5 s) for {kind}: {goal}")
            if "playback" in sections:
                playback(probe, clips, work)
            if "first" in sections:
                first_frame_and_memory(probe, clips[0], work)
        clips_folder = os.path.abspath(args.cache) if args.cache else work
        os.makedirs(clips_folder, exist_ok=True)
        if "uhd" in sections:
            peers.uhd(probe, work, clips_folder, args.repeat, play_to_end)
        if "whole" in sections:
            whole_player.whole(build, work, clips_folder, args.repeat, sounds)
        if "fullscreen" in sections:
            whole_player.full_screen(build, work, clips_folder, args.repeat, sounds)
        if sections & {"seeks", "drag", "step"}:
            peers.seeking(build, clips_folder, sections, args.repeat)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait(timeout=20)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
