#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "rovana: no display (DISPLAY is not set); to run it anyway on a virtual screen: xvfb-run -a $(pwd)/build/bin/rovana" >&2
  exit 1
fi
exec build/bin/rovana "$@"
