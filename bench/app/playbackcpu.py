# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared by the playback comparisons: a camera card of one 1080p30 clip, and the CPU time
of a process tree over a stretch of its play."""
import os
import subprocess
import time

TICKS = os.sysconf("SC_CLK_TCK")


def make_card(folder, seconds):
    movie = os.path.join(folder, "DCIM", "100MEDIA", "AMBA0001.MOV")
    os.makedirs(os.path.dirname(movie))
    os.makedirs(os.path.join(folder, "GPS"))
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", f"testsrc2=size=1920x1080:rate=30:duration={seconds}",
                    "-f", "lavfi", "-i", f"sine=frequency=220:duration={seconds}",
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


def measure(command, seconds, env=None):
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env)
    time.sleep(seconds)
    used = tree_cpu(proc.pid)
    proc.terminate()
    try:
        proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
    return used
