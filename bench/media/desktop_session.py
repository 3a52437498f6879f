# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a desktop gives the players that peer_players.py runs: a screen of a chosen size, a
sound server whose only sink is a null sink, a key press, the windows on the screen and a look
at whether a picture moves. VLC runs as the user "nobody", so the screen and the sound server
must both let any local user in."""
import collections
import ctypes
import hashlib
import os
import re
import subprocess
import time

Window = collections.namedtuple("Window", "level id name width height x y")

WINDOW = re.compile(r'^(\s*)(0x[0-9a-f]+) (?:"([^"]*)"|\(has no name\)).*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s')


def start_screen(size):
    """An Xvfb of size (WIDTHxHEIGHT) on the first free display: (process, ":N"). -ac lets VLC,
    run as another user, draw on it."""
    display = next(n for n in range(200, 300) if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                   and not os.path.exists(f"/tmp/.X{n}-lock"))
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", f"{size}x24", "-nolisten", "tcp", "-noreset",
                             "-ac"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(f"/tmp/.X11-unix/X{display}"):
            break
        time.sleep(0.05)
    return xvfb, f":{display}"



def start_player_screen(work):
    """A 1920x1200 screen for rovana and its peers: the Xvfb process. DISPLAY names it, Qt
    draws through xcb, and XDG_RUNTIME_DIR is a private folder made in work."""
    xvfb, display = start_screen("1920x1200")
    os.environ["DISPLAY"] = display
    os.environ["QT_QPA_PLATFORM"] = "xcb"
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    os.environ["XDG_RUNTIME_DIR"] = runtime
    return xvfb

def stop(process):
    process.terminate()
    try:
        process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class OwnScreen:
    """A screen of its own for a section that needs a given size; DISPLAY points at it inside."""

    def __init__(self, size):
        self.size = size

    def __enter__(self):
        self.xvfb, display = start_screen(self.size)
        self.before = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = display
        return self

    def __exit__(self, *_):
        restore_environment("DISPLAY", self.before)
        stop(self.xvfb)


def restore_environment(name, before):
    """Puts an environment variable back as it was before a session set it."""
    if before is None:
        os.environ.pop(name, None)
    else:
        os.environ[name] = before


def cpu_seconds(pid):
    """User and system CPU of one process, its reaped children included; None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return sum(int(x) for x in fields[11:15]) / os.sysconf("SC_CLK_TCK")


# ---- sound

class NoSound:
    """No sound server to reach: the players find no sound device on a machine without a card."""
    name = "no sound device"

    def __enter__(self):
        self.before = os.environ.pop("PULSE_SERVER", None)
        return self

    def __exit__(self, *_):
        if self.before is not None:
            os.environ["PULSE_SERVER"] = self.before

    def streams(self):
        return None

    def cpu(self):
        return None


class NullSoundSink:
    """A private PulseAudio server whose only sink is a null sink: a sound output that keeps real
    time and gives the pipeline its clock, as a desktop's does. Its socket sits in a folder any
    user may pass through and it takes clients without a cookie, so VLC, run as "nobody", plays
    to the same sink as the others. PULSE_SERVER points at it inside."""
    name = "null sink"

    def __init__(self, work):
        self.folder = os.path.join(work, "sound-server")

    def __enter__(self):
        os.makedirs(self.folder, exist_ok=True)
        os.chmod(self.folder, 0o755)
        socket = os.path.join(self.folder, "native")
        # The server keeps its runtime files and cookie in a folder of its own, not root's home.
        home = os.path.join(self.folder, "home")
        os.makedirs(home, mode=0o700, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home)
        env.pop("PULSE_SERVER", None)
        # As root the server warns that it is meant for a user session; it runs all the same.
        self.server = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n",
             "--load=module-null-sink sink_name=rovana_null",
             f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1",
             f"--log-target=file:{os.path.join(self.folder, 'log')}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(socket):
                break
            time.sleep(0.05)
        else:
            stop(self.server)
            raise SystemExit("the sound server did not start: see " + os.path.join(self.folder, "log"))
        self.before = os.environ.get("PULSE_SERVER")
        os.environ["PULSE_SERVER"] = f"unix:{socket}"
        return self

    def __exit__(self, *_):
        restore_environment("PULSE_SERVER", self.before)
        stop(self.server)

    def streams(self):
        """The programs playing to the sink now (their binaries' names), paused streams left out."""
        out = subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True, text=True,
                             errors="replace").stdout
        playing = []
        for block in out.split("Sink Input #")[1:]:
            binary = re.search(r'application\.process\.binary = "([^"]*)"', block)
            if "Corked: no" in block:
                playing.append(binary.group(1) if binary else "?")
        return playing

    def cpu(self):
        return cpu_seconds(self.server.pid)


def sound_settings(names, work):
    makers = {"none": NoSound, "null-sink": lambda: NullSoundSink(work)}
    unknown = [name for name in names if name not in makers]
    if unknown:
        raise SystemExit(f"unknown sound setting {', '.join(unknown)} (none, null-sink)")
    return [makers[name] for name in names]


# ---- the screen's windows and keys

def windows():
    """The windows on the screen in xwininfo's order, each child after its parent; level 0 for
    the windows on the root."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, errors="replace").stdout
    found = []
    for line in out.splitlines():
        m = WINDOW.match(line + " ")
        if m:
            # xwininfo indents the root's children by five spaces and each level below by three.
            found.append(Window((len(m.group(1)) - 5) // 3, m.group(2), m.group(3) or "",
                                *(int(m.group(i)) for i in range(4, 8))))
    return found


def wait_for_window(matches, seconds):
    """The first window for which matches(window) holds, waiting up to seconds; None if none came."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = [w for w in windows() if matches(w)]
        if found:
            return found[0]
        time.sleep(0.25)
    return None


def press_key(keysym):
    """A key pressed and released through the XTEST extension, as the keyboard would: it goes to
    the window that has the focus."""
    x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not display:
        raise SystemExit("cannot open the display to press a key")
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(keysym.encode()))
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def picture_moves(window="root"):
    """Whether the picture in window changes within half a second (a playing test clip's does
    every frame): two grabs compared. None when there is no grabber."""
    grabs = []
    for _ in range(2):
        run = subprocess.run(["import", "-silent", "-window", window, "rgb:-"], capture_output=True)
        if run.returncode != 0 or not run.stdout:
            return None
        grabs.append(hashlib.sha1(run.stdout).digest())
        time.sleep(0.5)
    return grabs[0] != grabs[1]
