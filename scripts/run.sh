#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds what running needs, and starts the player. With no
# arguments it plays a demo card (made once, in build/demo-card); arguments (movies or
# folders) go to the player.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Only the player, its companion tools and the skin folder beside them: the tests and
# benchmarks (scripts/build.sh, scripts/test.sh) would keep the first window waiting for
# minutes.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target rovana rovana-gps rovana-repair rovana-export rovana_skin_folder
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "rovana: no display (DISPLAY is not set); to run it anyway on a virtual screen: xvfb-run -a $(pwd)/build/bin/rovana" >&2
  exit 1
fi
if [ $# -eq 0 ]; then
  [ -s build/demo-card/DCIM/100MEDIA/AMBA0003.MOV ] || scripts/make-demo-card.sh build/demo-card
  set -- build/demo-card
fi
exec build/bin/rovana "$@"
