#!/usr/bin/env python3
"""Rovana's playback engine beside gst-play-1.0, in one run, on the same generated clip.

  bench/media/compare-with-gst-play.py [BUILD_DIR]     (default: build)

Makes a 20 s 1080p30 H.264 + AAC clip with ffmpeg, then measures both players with the
same sinks (ximagesink, autoaudiosink) under the X server in DISPLAY (or a private Xvfb):
  - first frame: from OpenMovie (Rovana) or from GStreamer's start (gst-play) to the first
    video buffer the ximagesink renders, read from GStreamer's own debug timestamps;
  - CPU: user + system seconds the process spends during 10 s of playback (from 1 s to 11 s
    after launch, read from /proc/PID/stat);
  - memory: Rovana's resident set after 10 and after 200 open/close cycles; with
    ASAN_BUILD=<a build of this tree with -fsanitize=address>, the same loop under
    LeakSanitizer for 10 and for 200 cycles (a leak per cycle shows as a difference).
Each timing is the median of RUNS runs (default 3), alternating the two players.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
PROBE = os.path.join(BUILD, "bin", "media_player_probe")
RUNS = int(os.environ.get("RUNS", "3"))
TICKS = os.sysconf("SC_CLK_TCK")
STAMP = re.compile(r"^(\d+):(\d+):(\d+\.\d+)")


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


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def playback_cpu(command):
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    before = cpu_seconds(proc.pid)
    time.sleep(10.0)
    after = cpu_seconds(proc.pid)
    proc.terminate()
    proc.wait(timeout=20)
    return after - before


def main():
    for tool in ("ffmpeg", "gst-play-1.0", "Xvfb"):
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is missing (scripts/install-deps.sh installs it)")
    if not os.path.exists(PROBE):
        raise SystemExit(f"{PROBE} is missing: build the media_player_probe target first")
    work = tempfile.mkdtemp(prefix="rovana-media-bench.")
    xvfb = None
    try:
        if not os.environ.get("DISPLAY"):
            display = next(n for n in range(120, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
            xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1)
            os.environ["DISPLAY"] = f":{display}"
        os.environ.setdefault("QT_QPA_PLATFORM", "xcb")
        if not os.environ.get("XDG_RUNTIME_DIR"):
            os.environ["XDG_RUNTIME_DIR"] = work
            os.chmod(work, 0o700)
        clip = os.path.join(work, "bench-1080p30.mp4")
        small = os.path.join(work, "cycle.mp4")
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc2=size=1920x1080:rate=30:duration=20", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000:duration=20", "-c:v", "libx264", "-preset", "veryfast",
                        "-pix_fmt", "yuv420p", "-g", "60", "-c:a", "aac", "-shortest", clip], check=True)
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc=size=320x240:rate=15:duration=2", "-f", "lavfi", "-i", "sine=duration=2",
                        "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                        small], check=True)

        gst_play = ["gst-play-1.0", "--no-interactive", "--videosink=ximagesink", "--audiosink=autoaudiosink", clip]
        rovana_first = [PROBE, "first-frame", clip]
        rovana_play = [PROBE, "play", clip, "15"]

        frames = {"rovana": [], "gst-play": []}
        cpu = {"rovana": [], "gst-play": []}
        for _ in range(RUNS):
            frames["rovana"].append(first_frame(rovana_first, "open-start"))
            frames["gst-play"].append(first_frame(gst_play, None))
            cpu["rovana"].append(playback_cpu(rovana_play))
            cpu["gst-play"].append(playback_cpu(gst_play))

        def row(name, values, unit):
            ours = statistics.median(values["rovana"])
            ref = statistics.median(values["gst-play"])
            print(f"{name:<28} rovana {ours:8.3f} {unit}   gst-play {ref:8.3f} {unit}   ratio {ours / ref:5.2f}x"
                  f"   (runs: {', '.join(f'{v:.3f}' for v in values['rovana'])} | "
                  f"{', '.join(f'{v:.3f}' for v in values['gst-play'])})")

        print(f"clip: 20 s 1080p30 H.264 + AAC; sinks ximagesink + autoaudiosink; median of {RUNS}")
        row("first frame", frames, "s")
        row("CPU for 10 s of playback", cpu, "s")

        cycles = subprocess.run([PROBE, "cycles", small, "200"], stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, errors="replace")
        values = dict(line.split() for line in cycles.stdout.splitlines() if len(line.split()) == 2)
        print(f"memory: resident set after 10 cycles {values.get('rss_after_10_kib')} KiB, after 200 "
              f"{values.get('rss_after_200_kib')} KiB, growth {values.get('growth_percent')} %")
        asan_build = os.environ.get("ASAN_BUILD")
        if asan_build:
            probe = os.path.join(os.path.abspath(asan_build), "bin", "media_player_probe")
            for count in ("10", "200"):
                run = subprocess.run([probe, "cycles", small, count], stdin=subprocess.DEVNULL, capture_output=True,
                                     text=True, errors="replace",
                                     env=dict(os.environ, ASAN_OPTIONS="detect_leaks=1"))
                summary = [line for line in run.stderr.splitlines() if line.startswith("SUMMARY")]
                print(f"leak check, {count} cycles: {summary[0] if summary else 'no leak reported'}")
    finally:
        if xvfb:
            xvfb.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
