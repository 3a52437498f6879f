#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A camera's front and rear movies played as one by the whole player, beside VLC playing the
front alone and beside two VLC instances playing one each, in one run.

  bench/media/compare-channels-with-vlc.py [--build DIR] [--seconds S] [--sound SETTING,...]
                                           [--cache DIR]

Makes a front (1080p30 H.264 with AAC sound) and a rear (1080p30 H.264, 2 s later) of S
seconds (default 60) named as a two-channel camera names them, and runs under a private Xvfb
of 1920x1200, one right after the other: rovana with both (they group into one item, the rear
in a corner of the video area), cvlc on the front, and two cvlc on the front and the rear. For
each: CPU of the process tree over S s from its start. The goals: the player under 1.9x VLC's
one channel, and under the two instances' total. Sound settings as compare-with-gst-play.py's
(none, null-sink; default none)."""
import argparse
import os
import shlex
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session as desktop  # noqa: E402
import peer_players as peers  # noqa: E402
import whole_player  # noqa: E402


def make_pair(clips, seconds):
    folder = os.path.join(clips, f"channels-{seconds}s", "DCIM", "Movie")
    os.makedirs(folder, exist_ok=True)
    front = os.path.join(folder, "20260601_120000_F.MP4")
    rear = os.path.join(folder, "20260601_120002_R.MP4")
    if not os.path.exists(front):
        peers.ffmpeg("-f", "lavfi", "-i", f"testsrc2=size=1920x1080:rate=30:duration={seconds}", "-f", "lavfi",
                     "-i", f"sine=frequency=220:duration={seconds}", "-c:v", "libx264", "-preset", "veryfast",
                     "-pix_fmt", "yuv420p", "-c:a", "aac", front)
    if not os.path.exists(rear):
        peers.ffmpeg("-f", "lavfi", "-i", f"testsrc=size=1920x1080:rate=30:duration={seconds}", "-c:v", "libx264",
                     "-preset", "veryfast", "-pix_fmt", "yuv420p", rear)
    return front, rear


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--sound", default="none")
    parser.add_argument("--cache")
    args = parser.parse_args()
    rovana = os.path.join(args.build, "bin", "rovana")
    if not os.path.exists(rovana) or not shutil.which("cvlc"):
        raise SystemExit("needs the rovana target built and VLC (cvlc) installed")
    with tempfile.TemporaryDirectory(prefix="rovana-channels-") as work:
        clips = args.cache or os.path.join(work, "clips")
        front, rear = make_pair(clips, args.seconds)
        xvfb, display = desktop.start_screen("1920x1200")
        os.environ["DISPLAY"] = display
        try:
            for make_sound in desktop.sound_settings(args.sound.split(","), work):
                with make_sound() as sound:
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
