#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a demo SD card in a dash camera's layout, for a first look at the player:
#   DIR/DCIM/100MEDIA/AMBA000N.MOV  three consecutive clips of one drive
#   DIR/GPS/GPS000N.txt             their GPS logs, one fix per second, two folders up
# usage: scripts/make-demo-card.sh DIR [CLIP_SECONDS (default 24)]
set -euo pipefail
dir=${1:?usage: make-demo-card.sh DIR [CLIP_SECONDS]}
seconds=${2:-24}
clips=3
here=$(cd "$(dirname "$0")" && pwd)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

mkdir -p "$dir/DCIM/100MEDIA" "$dir/GPS"
python3 "$here/make-demo-gps.py" "$dir/GPS" "$seconds" "$clips"

for n in $(seq 1 $clips); do
  out="$dir/DCIM/100MEDIA/AMBA000$n.MOV"
  [ -s "$out" ] && continue
  # A moving test picture with the camera's time stamp burnt in, and engine hum.
  start=$(( (n - 1) * seconds ))
  text="drawtext=fontfile=$font:fontsize=28:fontcolor=white:box=1:boxcolor=black@0.5:x=20:y=h-50"
  text="$text:text='14.05.26  %{pts\\:gmtime\\:$((34200 + start))\\:%H\\\\\\:%M\\\\\\:%S}   AMBA000$n'"
  ffmpeg -nostdin -loglevel error -y \
    -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=$seconds" \
    -f lavfi -i "sine=frequency=110:sample_rate=44100:duration=$seconds" \
    -vf "$text" -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 \
    -c:a aac -b:a 64k -f mov "$out.part"
  mv "$out.part" "$out"
done
echo "demo card: $dir"
