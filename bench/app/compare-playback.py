#!/usr/bin/env python3
"""The whole player beside gst-play-1.0 on the same 1080p30 H.264 clip, in one run.

  bench/app/compare-playback.py [BUILD_DIR] [SECONDS]   (defaults: build, 60)

Makes a camera card with one clip of SECONDS seconds (1080p30 H.264 + AAC) and a GPS log of
3,600 fixes, then:
  - CPU: user + system seconds of the whole process tree (the browser's helpers included)
    from launch to SECONDS seconds later, the player playing the card and gst-play-1.0 the
    same clip with the same sinks (ximagesink, autoaudiosink), run one after the other;
  - one TIMER_PLAY tick: median and worst of 1,000, with the 3,600-record page loaded
    (probe_play_tick).
Needs an X server in DISPLAY.
"""
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
SECONDS = int(sys.argv[2]) if len(sys.argv) > 2 else 60
TICKS = os.sysconf("SC_CLK_TCK")


def make_card(folder):
    movie = os.path.join(folder, "DCIM", "100MEDIA", "AMBA0001.MOV")
    os.makedirs(os.path.dirname(movie))
    os.makedirs(os.path.join(folder, "GPS"))
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", f"testsrc2=size=1920x1080:rate=30:duration={SECONDS}",
                    "-f", "lavfi", "-i", f"sine=frequency=220:duration={SECONDS}",
                    "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", movie],
                   check=True)
    with open(os.path.join(folder, "GPS", "GPS0001.txt"), "w") as log:
        for s in range(3600):
            log.write("14.05.26 %02d:%02d:%02d A %.6f,N,%.6f,E,50.0,90\n"
                      % (9 + s // 3600, s // 60 % 60, s % 60, 22.539 + s * 1e-5, 114.035 + s * 2e-5))
    return movie


def tree_cpu(root_pid):
    """User + system seconds of root_pid and every living process below it."""
    parent, cpu = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parent[int(entry)] = int(fields[1])
        # utime, stime, and the reaped children's cutime, cstime
        cpu[int(entry)] = sum(int(x) for x in fields[11:15]) / TICKS
    total = 0.0
    for pid, seconds in cpu.items():
        p = pid
        while p and p != root_pid:
            p = parent.get(p, 0)
        if p == root_pid:
            total += seconds
    return total


def measure(command):
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(SECONDS)
    seconds = tree_cpu(proc.pid)
    proc.terminate()
    try:
        proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
    return seconds


def main():
    with tempfile.TemporaryDirectory() as card:
        movie = make_card(card)
        player = measure([os.path.join(BUILD, "bin", "rovana"), movie])
        reference = measure(["gst-play-1.0", "--videosink=ximagesink", "--audiosink=autoaudiosink", movie])
        print(f"CPU over {SECONDS} s: rovana {player:.2f} s  gst-play-1.0 {reference:.2f} s  "
              f"ratio {player / reference:.2f}x")
        out = subprocess.run([os.path.join(BUILD, "bin", "probe_play_tick"), movie, "1000"],
                             capture_output=True, text=True, timeout=600).stdout
        print("TIMER_PLAY tick with a 3,600-record page:", out.strip())


main()
