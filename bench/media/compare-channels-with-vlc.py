#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A camera's front and rear movies played as one by the whole player, beside VLC playing the
front alone and beside two VLC instances playing one each, in one run.

  bench/media/compare-channels-with-vlc.py [--build DIR] [--seconds S] [--sound SETTING,...]
                                           [--cache DIR] [--front-4k-hevc]

Makes a front (1080p30 H.264 with AAC sound) and a rear (1080p30 H.264, 2 s later) of S
seconds (default 60) named as a two-channel camera names them, and runs under a private Xvfb
of 1920x1200, one right after the other: rovana with both (they group into one item, the rear
in a corner of the video area), cvlc on the front, and two cvlc on the front and the rear. For
each: CPU of the process tree over S s from its start. The goals: the player under 1.9x VLC's
one channel, and under the two instances' total. Sound settings as compare-with-gst-play.py's
(none, null-sink; default none).

With --front-4k-hevc the front is 4K30 H.265 (the rear stays 1080p30 H.264), and the player
is set against VLC on the front alone: CPU, and the frames each dropped, the player's by
element (one video sink per channel) from the QoS messages on its buses."""
import argparse
import os
import re
import shlex
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session as desktop  # noqa: E402
import peer_players as peers  # noqa: E402
import whole_player  # noqa: E402


QOS = re.compile(r"qos message: .*?element '([^']+)'.*?processed=\(guint64\)(\d+), dropped=\(guint64\)(\d+)")
HEVC = ("-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-tag:v", "hvc1")


def make_pair(clips, seconds, uhd=False):
    folder = os.path.join(clips, f"channels-{'4k-hevc-' if uhd else ''}{seconds}s", "DCIM", "Movie")
    os.makedirs(folder, exist_ok=True)
    front = os.path.join(folder, "20260601_120000_F.MP4")
    rear = os.path.join(folder, "20260601_120002_R.MP4")
    if not os.path.exists(front):
        size, codec = ("3840x2160", HEVC) if uhd else ("1920x1080", ("-c:v", "libx264", "-preset", "veryfast"))
        peers.ffmpeg("-f", "lavfi", "-i", f"testsrc2=size={size}:rate=30:duration={seconds}", "-f", "lavfi",
                     "-i", f"sine=frequency=220:duration={seconds}", *codec,
                     "-pix_fmt", "yuv420p", "-c:a", "aac", front)
    if not os.path.exists(rear):
        peers.ffmpeg("-f", "lavfi", "-i", f"testsrc=size=1920x1080:rate=30:duration={seconds}", "-c:v", "libx264",
                     "-preset", "veryfast", "-pix_fmt", "yuv420p", rear)
    return front, rear


def dropped_by_element(log):
    """The most frames each video element reported dropped in a GST_BUS debug log."""
    most = {}
    with open(log, errors="replace") as f:
        for element, _, dropped in QOS.findall(f.read()):
            if "audio" not in element and not element.startswith(("aconv", "aresample", "pulsesink", "alsasink")):
                most[element] = max(most.get(element, 0), int(dropped))
    return most


def uhd_front(rovana, front, rear, work, seconds, sound):
    """The 4K H.265 front with its 1080p rear beside VLC on the front alone."""
    log = os.path.join(work, "rovana-bus.log")
    os.environ.update(GST_DEBUG="GST_BUS:5", GST_DEBUG_NO_COLOR="1", GST_DEBUG_FILE=log)
    try:
        ours = whole_player.measure([rovana, front, rear], seconds, sound, "rovana",
                                    video=whole_player.rovana_video_area)
    finally:
        for name in ("GST_DEBUG", "GST_DEBUG_NO_COLOR", "GST_DEBUG_FILE"):
            os.environ.pop(name, None)
    theirs = whole_player.measure(peers.vlc_command(front, work, peers.vlc_log(work, "vlc-uhd-front.log")),
                                  seconds, sound, "vlc")
    # VLC writes its log out only when it ends by itself: its late pictures from a run to the end.
    _, late = peers.vlc_play_to_end(front, work)
    print(f"\nFront 4K30 H.265 with rear 1080p30 H.264, {seconds} s, {sound.name}")
    whole_player.report("CPU of each process tree", {"rovana": ours, "VLC front": theirs}, ("VLC front",))
    dropped = dropped_by_element(log) if os.path.exists(log) else {}
    print("    frames dropped: rovana " + (", ".join(f"{e} {n}" for e, n in sorted(dropped.items())) or "none seen")
          + f"   VLC front {late} late (played to its end)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--sound", default="none")
    parser.add_argument("--cache")
    parser.add_argument("--front-4k-hevc", action="store_true")
    args = parser.parse_args()
    rovana = os.path.join(args.build, "bin", "rovana")
    if not os.path.exists(rovana) or not shutil.which("cvlc"):
        raise SystemExit("needs the rovana target built and VLC (cvlc) installed")
    with tempfile.TemporaryDirectory(prefix="rovana-channels-") as work:
        clips = args.cache or os.path.join(work, "clips")
        front, rear = make_pair(clips, args.seconds, args.front_4k_hevc)
        xvfb, display = desktop.start_screen("1920x1200")
        os.environ["DISPLAY"] = display
        try:
            for make_sound in desktop.sound_settings(args.sound.split(","), work):
                with make_sound() as sound:
                    if args.front_4k_hevc:
                        print(f"(load {os.getloadavg()[0]:.2f} at the start)")
                        uhd_front(rovana, front, rear, work, args.seconds, sound)
                        continue
                    load = os.getloadavg()[0]
                    one = peers.vlc_command(front, work, peers.vlc_log(work, "vlc-front.log"))
                    two = peers.vlc_command(rear, work, peers.vlc_log(work, "vlc-rear.log"))
                    both = ["sh", "-c", f"{shlex.join(one)} & {shlex.join(two)} & wait"]
                    results = {
                        "rovana": whole_player.measure([rovana, front, rear], args.seconds, sound, "rovana",
                                                       video=whole_player.rovana_video_area),
                        "VLC front": whole_player.measure(one, args.seconds, sound, "vlc"),
                        "two VLC": whole_player.measure(both, args.seconds, sound, "vlc"),
                    }
                print(f"\nFront and rear 1080p30 H.264, {args.seconds} s, {sound.name} (load {load:.2f} at the start)")
                ratios = whole_player.report("CPU of each process tree", results, ("VLC front", "two VLC"))
                if ratios:
                    print(f"    goals: under 1.9x VLC's one channel ({ratios.get('VLC front', 0):.2f}x), "
                          f"under the two instances ({ratios.get('two VLC', 0):.2f}x)")
        finally:
            desktop.stop(xvfb)


if __name__ == "__main__":
    main()
