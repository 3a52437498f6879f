#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package Rovana needs to build, run, test, benchmark and fuzz.
# Idempotent and quiet: packages already present are not fetched again.
set -euo pipefail

PACKAGES=(
  # build (libxcb: the video window waits for the X server to apply a resize; expat reads
  # GPX files)
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev libxcb1-dev libexpat1-dev
  # toolkit and browser; the SQLite driver reads the map's MBTiles files
  qt6-base-dev qt6-webengine-dev libgl-dev libqt6sql6-sqlite
  # media
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-x gstreamer1.0-gl
  gstreamer1.0-plugins-base-apps
  # tests and benchmarks; a sound server whose null sink keeps real time, for the runs with
  # a sound output (scripts/with-null-sound-sink.sh)
  pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth ffmpeg python3
  # FFmpeg's libraries: the player decodes camera movies' pictures and scales them to its
  # window with them, and the movie repair tells AAC frames apart with the AAC decoder
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  # VLC, the peer the playback benchmark compares with (bench/media/compare-with-gst-play.py)
  vlc-bin vlc-plugin-base vlc-plugin-video-output
  # printing for real: a print scheduler, a PDF printer, and a PDF to image converter
  cups printer-driver-cups-pdf poppler-utils
  # a second reader of the snapshot bitmaps
  imagemagick
  # second readers of the GPS inside movies and of the repaired copies (exiftool), and of NMEA
  # and GPX files (gpsbabel)
  libimage-exiftool-perl gpsbabel
  # a case-insensitive FAT card image for the playlist tests, where the kernel mounts one
  dosfstools
  # fonts so that text renders the same on a bare machine
  fonts-dejavu-core
  # the licence check, and the Debian package's checkers
  reuse lintian desktop-file-utils appstream
  # xwininfo, for the start-up comparison of the installed player
  x11-utils
)

# npm fetches the map's browser parts (map/web/package-lock.json) when the build is configured;
# any nodejs that brings npm will do.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-deps: installing ${#missing[@]} package(s): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
