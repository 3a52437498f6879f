#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from playbackcpu import make_card, measure  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
SECONDS = int(sys.argv[2]) if len(sys.argv) > 2 else 60


def main():
    with tempfile.TemporaryDirectory() as card:
        movie = make_card(card, SECONDS)
        player = measure([os.path.join(BUILD, "bin", "rovana"), movie], SECONDS)
        reference = measure(["gst-play-1.0", "--videosink=ximagesink", "--audiosink=autoaudiosink", movie], SECONDS)
        print(f"CPU over {SECONDS} s: rovana {player:.2f} s  gst-play-1.0 {reference:.2f} s  "
              f"ratio {player / reference:.2f}x")
        out = subprocess.run([os.path.join(BUILD, "bin", "probe_play_tick"), movie, "1000"],
                             capture_output=True, text=True, timeout=600).stdout
        print("TIMER_PLAY tick with a 3,600-record page:", out.strip())


if __name__ == "__main__":
    main()
