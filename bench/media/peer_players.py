# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The sections of compare-with-gst-play.py that measure Rovana's engine beside other players: a
4K H.265 clip played to its end, and seeking, dragging and frame stepping; and how VLC is run,
for those and for the whole player (whole_player.py). Each comparison runs side by side in one
run; the machine may be shared, so every result is a ratio of runs made one right after the
other."""
import os
import pwd
import re
import shutil
import statistics
import subprocess

VLC_LATE = re.compile(r"picture is too late to be displayed|dropping frame|discarded late", re.I)


def ffmpeg(*arguments):
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", *arguments], check=True)


def clip(work, name, size, seconds, codec=("-c:v", "libx264", "-preset", "veryfast"), key_every=None):
    path = os.path.join(work, name)
    if not os.path.exists(path):
        keys = ["-g", str(key_every)] if key_every else []
        ffmpeg("-f", "lavfi", "-i", f"testsrc2=size={size}:rate=30:duration={seconds}", "-f", "lavfi", "-i",
               f"sine=frequency=440:sample_rate=48000:duration={seconds}", *codec, *keys, "-pix_fmt", "yuv420p",
               "-c:a", "aac", "-shortest", path)
    return path


# ---- VLC, which refuses to run as root

def vlc_user():
    """Who runs VLC: this user when not root, else "nobody"; None when VLC is not installed."""
    if not shutil.which("cvlc"):
        return None
    return None if os.geteuid() != 0 else "nobody"


def vlc_log(work, name):
    """A log file in the folder VLC may write to."""
    return os.path.join(work, "vlc-home", name)


def vlc_command(path, work, log, options=()):
    user = vlc_user()
    home = os.path.join(work, "vlc-home")
    os.makedirs(home, exist_ok=True)
    runtime = os.path.join(work, "vlc-runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    if user:
        entry = pwd.getpwnam(user)
        for folder in (home, runtime):
            os.chown(folder, entry.pw_uid, entry.pw_gid)
        # VLC reads the clip as that user: every folder on the way must let it through.
        folder = os.path.dirname(path)
        while folder not in ("/", ""):
            os.chmod(folder, os.stat(folder).st_mode | 0o005)
            folder = os.path.dirname(folder)
        os.chmod(path, 0o644)
    vlc = ["cvlc", "--play-and-exit", "--no-video-title-show", "--vout", "xcb_x11", *options, "--verbose", "2",
           "--file-logging", "--logfile", log, path]
    env = ["env", f"HOME={home}", f"XDG_RUNTIME_DIR={runtime}", f"DISPLAY={os.environ['DISPLAY']}"]
    # The sound server of the run, when there is one: the same sink as the other players'.
    if "PULSE_SERVER" in os.environ:
        env.append(f"PULSE_SERVER={os.environ['PULSE_SERVER']}")
    return (["runuser", "-u", user, "--"] if user else []) + env + vlc


def vlc_play_to_end(path, work):
    log = vlc_log(work, "vlc.log")
    if os.path.exists(log):
        os.remove(log)
    proc = subprocess.Popen(vlc_command(path, work, log), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    late = 0
    if os.path.exists(log):
        with open(log, errors="replace") as f:
            late = sum(1 for line in f if VLC_LATE.search(line))
    return usage.ru_utime + usage.ru_stime, late


def uhd(probe, work, clips, repeat, play_to_end):
    path = clip(clips, "uhd-hevc-30s.MP4", "3840x2160", 30,
                codec=("-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-tag:v", "hvc1"))
    print("\n4K30 H.265, 30 s, played to its end (CPU user+system; frames dropped), side by side:")
    for run in range(repeat):
        os.environ["ROVANA_BENCH_RECT"] = "580x360"
        ours = play_to_end([probe, "play-to-end", path], work)
        del os.environ["ROVANA_BENCH_RECT"]
        gst = play_to_end(["gst-play-1.0", "--no-interactive", "--videosink=ximagesink",
                           "--audiosink=autoaudiosink", path], work)
        line = (f"  run {run + 1}: rovana {ours[0]:6.1f} s, {ours[2]:4d} dropped   gst-play {gst[0]:6.1f} s, "
                f"{gst[2]:4d} dropped   CPU ratio {ours[0] / gst[0]:.2f}x")
        if shutil.which("cvlc"):
            vlc_cpu, vlc_late = vlc_play_to_end(path, work)
            line += f"   VLC {vlc_cpu:6.1f} s, {vlc_late:4d} late   CPU ratio to VLC {ours[0] / vlc_cpu:.2f}x"
        print(line)
        print(f"    dropped by element: rovana {ours[3] or '-'}   gst-play {gst[3] or '-'}")


# ---- seeking, dragging and stepping

def seeking(build, clips, sections, repeat):
    probe = os.path.join(build, "bin", "probe_media_seek")
    if not os.path.exists(probe):
        print("\nseeking: build the probe_media_seek target first")
        return
    path = clip(clips, "seek-1080p30.MOV", "1920x1080", 60, key_every=30)
    if "seeks" in sections:
        print("\nSeek to frame on a 60 s 1080p30 clip, a key frame a second, 50 random positions, paused "
              "(request to the first frame at the sink), side by side with a minimal playbin program:")
        for run in range(repeat):
            out = subprocess.run([probe, "seeks", path, "50"], capture_output=True, text=True, timeout=900).stdout
            for mode in ("key", "accurate"):
                ours = [float(line.split()[1]) for line in out.splitlines() if line.startswith(f"rovana_{mode}_ms")]
                ref = [float(line.split()[1]) for line in out.splitlines() if line.startswith(f"playbin_{mode}_ms")]
                if ours and ref:
                    print(f"  run {run + 1} {mode:>8}: rovana median {statistics.median(ours):6.1f} ms (worst "
                          f"{max(ours):6.1f})   playbin median {statistics.median(ref):6.1f} ms (worst {max(ref):6.1f})"
                          f"   ratio {statistics.median(ours) / statistics.median(ref):.2f}x")
    if "drag" in sections:
        out = subprocess.run([probe, "drag", path], capture_output=True, text=True, timeout=300).stdout
        values = dict(line.split() for line in out.splitlines() if len(line.split()) == 2)
        print(f"\nA one-second drag across the slider: {values.get('seeks')} seeks asked in "
              f"{values.get('drag_ms')} ms, {values.get('pictures')} pictures reached the sink")
    if "step" in sections:
        out = subprocess.run([probe, "step", path, "20"], capture_output=True, text=True, timeout=300).stdout
        for way in ("forward", "back"):
            times = [float(line.split()[1]) for line in out.splitlines() if line.startswith(f"{way}_ms")]
            if times:
                print(f"Frame step {way:>7}: median {statistics.median(times):6.1f} ms, worst {max(times):6.1f} ms "
                      f"({len(times)} steps)")
