# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The sections of compare-with-gst-play.py that run the whole player (the rovana program with
its browser) beside gst-play-1.0 and VLC on a dash camera's card: a minute in its window, and
full screen on a screen of the movie's size. Each setting of the sound (no sound device; a sound
server's null sink, the desktop's usual path) runs all three players one right after the other,
so every ratio compares runs made under the same load."""
import os
import re
import shutil
import signal
import statistics
import subprocess
import time

import desktop_session as desktop
import peer_players as peers

TICKS = os.sysconf("SC_CLK_TCK")
GST_PLAY = ["gst-play-1.0", "--no-interactive", "--videosink=ximagesink", "--audiosink=autoaudiosink"]
FULL_SCREEN = "1920x1080"
# Time for a player that has just changed its window to settle before its CPU is counted.
SETTLE_SECONDS = 3


def make_card(clips, size, seconds):
    """A camera's card with one movie and its GPS log, kept in clips; its name tells the movie's
    size and length, so a kept card of another length is never taken for it."""
    folder = os.path.join(clips, f"card-{size}-{seconds}s")
    movie = os.path.join(folder, "DCIM", "100MEDIA", "AMBA0001.MOV")
    os.makedirs(os.path.dirname(movie), exist_ok=True)
    os.makedirs(os.path.join(folder, "GPS"), exist_ok=True)
    if not os.path.exists(movie):
        peers.ffmpeg("-f", "lavfi", "-i", f"testsrc2=size={size}:rate=30:duration={seconds}", "-f", "lavfi", "-i",
                     f"sine=frequency=220:duration={seconds}", "-c:v", "libx264", "-preset", "veryfast",
                     "-pix_fmt", "yuv420p", "-c:a", "aac", movie)
    with open(os.path.join(folder, "GPS", "GPS0001.txt"), "w") as log:
        for s in range(3600):
            log.write("14.05.26 %02d:%02d:%02d A %.6f,N,%.6f,E,50.0,90\n"
                      % (9 + s // 3600, s // 60 % 60, s % 60, 22.539 + s * 1e-5, 114.035 + s * 2e-5))
    return movie


# ---- CPU of a process tree and of a process's threads

def processes():
    """pid -> (parent pid, name, CPU seconds including reaped children)"""
    table = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    text = f.read()
            except OSError:
                continue
            name = text[text.index("(") + 1:text.rindex(")")]
            fields = text.rsplit(")", 1)[1].split()
            table[int(entry)] = (int(fields[1]), name, sum(int(x) for x in fields[11:15]) / TICKS)
    return table


def tree(root):
    table = processes()
    members = []
    for pid in table:
        p = pid
        while p and p != root:
            p = table.get(p, (0,))[0]
        if p == root:
            members.append(pid)
    return table, members


def threads(pid):
    """thread name -> CPU seconds, summed over threads of the same name"""
    by_name = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return by_name
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                text = f.read()
        except OSError:
            continue
        name = re.sub(r"\d+", "#", text[text.index("(") + 1:text.rindex(")")])
        fields = text.rsplit(")", 1)[1].split()
        by_name[name] = by_name.get(name, 0.0) + (int(fields[11]) + int(fields[12])) / TICKS
    return by_name


def snapshot(root):
    table, members = tree(root)
    return {"total": sum(table[pid][2] for pid in members),
            "processes": {pid: table[pid][1:] for pid in members}, "threads": threads(root)}


NOTHING_YET = {"total": 0.0, "processes": {}, "threads": {}}


def spent(later, earlier):
    """CPU between two snapshots: the tree's total, by process and by thread of the root."""
    by_process = [(name, cpu - earlier["processes"].get(pid, (name, 0.0))[1])
                  for pid, (name, cpu) in later["processes"].items()]
    by_thread = [(name, cpu - earlier["threads"].get(name, 0.0)) for name, cpu in later["threads"].items()]
    return {"cpu": later["total"] - earlier["total"], "processes": sorted(by_process, key=lambda x: -x[1]),
            "threads": sorted(by_thread, key=lambda x: -x[1])}


def still_running(pid, name):
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except OSError:
        return False
    return text[text.index("(") + 1:text.rindex(")")] == name and text.rsplit(")", 1)[1].split()[0] != "Z"


def end_tree(proc):
    """Ends the player and whatever it started: VLC runs under runuser, which passes the end on;
    a process of the tree still there after five seconds is ended by its id."""
    table, members = tree(proc.pid)
    desktop.stop(proc)
    deadline = time.monotonic() + 5
    for pid in members:
        if pid == proc.pid:
            continue
        while still_running(pid, table[pid][1]) and time.monotonic() < deadline:
            time.sleep(0.1)
        if still_running(pid, table[pid][1]):
            os.kill(pid, signal.SIGKILL)


# ---- one player, measured

def measure(command, seconds, sound, binary, ready=None, video=lambda: "root"):
    """Runs command and counts its process tree's CPU over seconds: from its start, or from the
    moment ready(process) returns None (it returns what went wrong otherwise). Halfway it looks
    whether the player's picture moves (in the window video() names) and whether the program
    named binary plays to the sound server's sink."""
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        problem = ready(proc) if ready else None
        if problem:
            return {"problem": problem}
        first = snapshot(proc.pid) if ready else NOTHING_YET
        sound_first = sound.cpu()
        began = time.monotonic()
        time.sleep(seconds / 2)
        streams = sound.streams()
        moving = desktop.picture_moves(video())
        time.sleep(max(0.0, began + seconds - time.monotonic()))
        result = spent(snapshot(proc.pid), first)
        sound_last = sound.cpu()
        result.update(problem=None, streams=streams, on_sink=None if streams is None else binary in streams,
                      moving=moving, ended_early=proc.poll() is not None,
                      sound_cpu=None if sound_first is None or sound_last is None else sound_last - sound_first)
        return result
    finally:
        end_tree(proc)


def rovana_video_area():
    """The video area's window inside the player's window: the largest child of it."""
    found = desktop.windows()
    for i, window in enumerate(found):
        if window.level == 0 and window.name == "rovana" and window.width > 200:
            children = []
            for child in found[i + 1:]:
                if child.level == 0:
                    break
                children.append(child)
            if children:
                return max(children, key=lambda w: w.width * w.height).id
    return "root"


def screen_size():
    return tuple(int(n) for n in FULL_SCREEN.split("x"))


def rovana_full_screen(proc):
    """Waits for the player's window, lets the movie start, and presses F (the player's key for
    full screen): None once a window of the screen's size shows."""
    size = screen_size()
    shown = desktop.wait_for_window(lambda w: w.level == 0 and w.name == "rovana" and w.width > 200, 60)
    if not shown:
        return "its window did not show within 60 s" + ("" if proc.poll() is None else " (it ended)")
    time.sleep(2)
    for _ in range(2):
        desktop.press_key("f")
        if desktop.wait_for_window(lambda w: w.level == 0 and w.name == "rovana" and (w.width, w.height) == size,
                                   10):
            time.sleep(SETTLE_SECONDS)
            return None
    return "no full-screen window within 10 s of the F key, twice"


def screen_filled(name_part):
    """A ready() for a player that fills the screen by itself: its window of the screen's size."""
    def ready(proc):
        size = screen_size()
        if not desktop.wait_for_window(lambda w: w.level == 0 and name_part in w.name and (w.width, w.height) == size,
                                       30):
            return "no window of the screen's size within 30 s" + ("" if proc.poll() is None else " (it ended)")
        time.sleep(SETTLE_SECONDS)
        return None
    return ready


# ---- reporting

def yes_no(value):
    return "-" if value is None else ("yes" if value else "NO")


def report(label, results, reference_names):
    """One run's line: each player's CPU and the player's ratios to the others; then the checks
    made halfway and the player's own breakdown."""
    ours = results["rovana"]
    if ours.get("problem"):
        print(f"  {label}: rovana {ours['problem']}")
        return {}
    line = f"  {label}: rovana {ours['cpu']:6.1f} s"
    ratios = {}
    for name in reference_names:
        theirs = results.get(name)
        if theirs is None:
            continue
        if theirs.get("problem"):
            line += f"   {name}: {theirs['problem']}"
            continue
        ratios[name] = ours["cpu"] / theirs["cpu"]
        line += f"   {name} {theirs['cpu']:6.1f} s   ratio {ratios[name]:.2f}x"
    print(line)
    measured = {name: r for name, r in results.items() if r and not r.get("problem")}
    print("    picture moving halfway: " + ", ".join(f"{name} {yes_no(r['moving'])}" for name, r in measured.items())
          + "".join(f"; {name} ended before the time was out" for name, r in measured.items() if r["ended_early"]))
    if any(r["on_sink"] is not None for r in measured.values()):
        print("    playing to the null sink halfway: "
              + ", ".join(f"{name} {yes_no(r['on_sink'])}" for name, r in measured.items())
              + "; the sound server's CPU meanwhile: "
              + ", ".join(f"{name} {r['sound_cpu']:.1f} s" for name, r in measured.items()))
    # Those that spent less than a tenth of a second are left out.
    print("    by process: " + ", ".join(f"{name} {cpu:.1f}" for name, cpu in ours["processes"][:6] if cpu >= 0.1))
    print("    player's threads: " + ", ".join(f"{name} {cpu:.1f}" for name, cpu in ours["threads"][:14] if cpu >= 0.1))
    return ratios


def summarise(title, ratios, goal=None):
    """The median of each ratio over the runs, per setting."""
    print(f"\n{title} (median over runs, each run side by side):")
    for setting, runs in ratios.items():
        names = sorted({name for run in runs for name in run})
        parts = []
        for name in names:
            values = [run[name] for run in runs if name in run]
            parts.append(f"to {name} {statistics.median(values):.2f}x ({', '.join(f'{v:.2f}' for v in values)})")
        verdict = ""
        if goal and all(goal[0] in run for run in runs) and runs:
            median = statistics.median(run[goal[0]] for run in runs)
            verdict = f"   goal at most {goal[1]:.1f}x {goal[0]}: {'met' if median <= goal[1] else 'NOT met'}"
        print(f"  {setting}: " + "; ".join(parts) + verdict)


# ---- the sections

def whole(build, work, clips, repeat, sounds, seconds=60):
    rovana = os.path.join(build, "bin", "rovana")
    if not os.path.exists(rovana):
        print("\nwhole player: build the rovana target first")
        return
    ratios = {}
    for size in ("1920x1080", "1280x720"):
        movie = make_card(clips, size, seconds)
        print(f"\nThe whole player, {size}p30 H.264 {seconds} s with a 3,600-fix log: CPU of each process tree "
              f"over {seconds} s from its start, side by side")
        for run in range(repeat):
            for make_sound in sounds:
                with make_sound() as sound:
                    load = os.getloadavg()[0]
                    results = {"rovana": measure([rovana, movie], seconds, sound, "rovana", video=rovana_video_area),
                               "gst-play": measure(GST_PLAY + [movie], seconds, sound, "gst-play-1.0")}
                    if shutil.which("cvlc"):
                        results["VLC"] = measure(peers.vlc_command(movie, work, peers.vlc_log(work, "vlc-whole.log")),
                                                 seconds, sound, "vlc")
                label = f"run {run + 1}, {sound.name} (load {load:.2f})"
                ratios.setdefault(f"{size}, {sound.name}", []).append(report(label, results, ("gst-play", "VLC")))
    summarise("The whole player's CPU ratios", ratios)


def full_screen(build, work, clips, repeat, sounds, seconds=40):
    rovana = os.path.join(build, "bin", "rovana")
    if not os.path.exists(rovana):
        print("\nfull screen: build the rovana target first")
        return
    for tool in ("xwininfo", "cvlc"):
        if not shutil.which(tool):
            print(f"\nfull screen: {tool} is missing (scripts/install-deps.sh installs it)")
            return
    movie = make_card(clips, "1920x1080", 60)
    ratios = {}
    with desktop.OwnScreen(FULL_SCREEN):
        print(f"\nFull screen on a {FULL_SCREEN} screen, 1080p30 H.264 with a 3,600-fix log: CPU of each process "
              f"tree over {seconds} s once the picture fills the screen, side by side. rovana: its window, then the "
              "F key; VLC: --fullscreen; gst-play-1.0 has no full screen, but its window is the movie's size, "
              "the screen's")
        for run in range(repeat):
            for make_sound in sounds:
                with make_sound() as sound:
                    load = os.getloadavg()[0]
                    vlc = peers.vlc_command(movie, work, peers.vlc_log(work, "vlc-full.log"), ("--fullscreen",))
                    results = {
                        "rovana": measure([rovana, movie], seconds, sound, "rovana", ready=rovana_full_screen),
                        "VLC": measure(vlc, seconds, sound, "vlc", ready=screen_filled("VLC")),
                        "gst-play": measure(GST_PLAY + [movie], seconds, sound, "gst-play-1.0",
                                            ready=screen_filled("")),
                    }
                label = f"run {run + 1}, {sound.name} (load {load:.2f})"
                ratios.setdefault(sound.name, []).append(report(label, results, ("VLC", "gst-play")))
    summarise("Full screen CPU ratios", ratios, goal=("VLC", 1.1))
