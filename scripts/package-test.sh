#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, end to end: built by package.sh (lintian without errors, the desktop
# entry and the metainfo valid), then installed and run on a demo card under the X server
# in DISPLAY: the movie plays in the video area, the map shows the drive, and the terminal
# shows no line of the browser engine's start-up report.
#
# Built where? By default in an empty build folder of its own, configured from nothing as a
# packager's would be: a step that works only in a folder built before (a target that is
# there only once made) fails here. That builds the packaged programs once more; name
# BUILD_DIR to package an existing build instead, in seconds.
#
# Installed where? By default into a throwaway prefix (dpkg-deb -x), its dependencies
# checked against this machine's packages by dpkg (as root): a few seconds. With
# ROVANA_PACKAGE_CHROOT=1 (root, network to Debian's mirror), into a fresh Debian 12 made
# by debootstrap, with `apt-get install ./rovana_*.deb` as a user would: about five
# minutes and 260 MB of downloads, so not part of every test run.
#   scripts/package-test.sh [BUILD_DIR (default: a new, empty one)]
set -euo pipefail
cd "$(dirname "$0")/.."
: "${DISPLAY:?package-test.sh needs an X server in DISPLAY}"

work=$(mktemp -d /tmp/rovana-package.XXXXXX)
pid=""
mounts=()
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  # Never remove through a mount that is still there: it would reach this machine's /dev.
  if grep -qF " $work/" /proc/mounts; then
    echo "package-test: $work is left behind, something is still mounted in it" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
fail() { echo "package-test: $*" >&2; [ -s "$work/stderr" ] && sed 's/^/  rovana: /' "$work/stderr" >&2; exit 1; }

build=${1:-$work/build}
scripts/package.sh "$build" >/dev/null
deb=$(ls "$build"/rovana_*_amd64.deb)

root=$work/root # where the package is installed; / inside it is the installed system's
if [ "${ROVANA_PACKAGE_CHROOT:-0}" = 1 ]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$work/debootstrap" 2>&1 ||
    { tail "$work/debootstrap" >&2; fail "debootstrap"; }
  for m in proc dev tmp/.X11-unix; do
    mkdir -p "$root/$m"
    if [ "$m" = proc ]; then mount -t proc proc "$root/proc"; else mount --bind "/$m" "$root/$m"; fi
    mounts+=("$root/$m")
  done
  cp "$deb" "$root/root/"
  chroot "$root" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq --no-install-recommends \
    "/root/$(basename "$deb")" >"$work/apt" 2>&1 || { tail "$work/apt" >&2; fail "apt-get install"; }
  inside=/root # the card and the home folder, as the installed system sees them
else
  # What `apt-get install ./rovana_*.deb` would need: every dependency present here.
  if [ "$(id -u)" -eq 0 ]; then
    dpkg --dry-run --install "$deb" >"$work/dpkg" 2>&1 || { cat "$work/dpkg" >&2; fail "dependencies not met"; }
  fi
  dpkg-deb -x "$deb" "$root"
  inside=$root/root
fi

# run [NAME=VALUE]... -- PROGRAM [ARGUMENT]...: an installed program, as the installed
# system runs it. It takes the place of the shell it runs in (exec), so that a player
# started in the background has its own process id in $!: call it in a pipeline or with &.
run() {
  local settings=()
  while [ "$1" != "--" ]; do settings+=("$1"); shift; done
  shift
  if [ "${ROVANA_PACKAGE_CHROOT:-0}" = 1 ]; then
    exec chroot "$root" env "${settings[@]}" "$@"
  else
    exec env "${settings[@]}" "$root$1" "${@:2}"
  fi
}

run -- /usr/bin/rovana --version | grep -q "^rovana " || fail "--version"
run -- /usr/bin/rovana-gps --help | grep -q "^usage: rovana-gps" || fail "rovana-gps --help"
run -- /usr/bin/rovana-repair --help | grep -q "^usage: rovana-repair" || fail "rovana-repair --help"
run -- /usr/bin/rovana-export --help | grep -q "^usage: rovana-export" || fail "rovana-export --help"
zcat "$root/usr/share/man/man1/rovana.1.gz" | grep -q "Ctrl+Shift+S" || fail "the manual page"

mkdir -p "$root/root/home"
scripts/make-demo-card.sh "$root/root/card" 4 >/dev/null
run HOME="$inside/home" ROVANA_ONLINE_TILES=0 XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp}" DISPLAY="$DISPLAY" -- \
  /usr/bin/rovana "$inside/card" >"$work/stdout" 2>"$work/stderr" &
pid=$!

# The map page of the first movie, beside the installed program or in the user's cache.
pages=("$root/usr/lib/rovana/Google-earth.html" "$root/root/home/.cache/rovana/Google-earth.html")
for _ in $(seq 600); do
  for page in "${pages[@]}"; do [ -s "$page" ] && break 2; done
  kill -0 "$pid" 2>/dev/null || fail "the installed player ended"
  sleep 0.1
done
[ -s "$page" ] || fail "no map page within a minute"
first=$(head -1 "$root/root/card/GPS/GPS0001.txt" | awk '{print $4}' | cut -d, -f1)
grep -q "$first" "$page" || fail "the map page lacks the drive's first fix $first"

# The video moves: two looks at the video area differ and show a picture, not one colour.
shot() { import -window root -crop 580x360+40+120 +repage "$1"; }
moving=0
for _ in $(seq 50); do
  shot "$work/a.png"; sleep 0.3; shot "$work/b.png"
  colours=$(identify -format %k "$work/b.png")
  if [ "$colours" -gt 50 ] && ! cmp -s <(convert "$work/a.png" rgb:-) <(convert "$work/b.png" rgb:-); then
    moving=1; break
  fi
done
[ "$moving" = 1 ] || fail "no moving picture in the video area"

# The map: its drawn land (the offline world map's colour) fills most of the map area.
land=0
for _ in $(seq 100); do
  import -window root -crop 290x320+695+45 +repage "$work/map.png"
  land=$(convert "$work/map.png" -format %c histogram:info:- | awk '/#F2EFE9/ {print $1+0}')
  [ "${land:-0}" -gt 46400 ] && break  # half the area
  sleep 0.2
done
[ "${land:-0}" -gt 46400 ] || fail "no map drawn in the map area (land pixels: ${land:-0})"

kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
if grep -qE "qt\.webenginecontext|Init Parameters|GL Type|Sandboxing disabled|^rovana\." "$work/stderr"; then
  fail "the terminal shows the engine's report or Rovana's informational lines"
fi
where=$([ "${ROVANA_PACKAGE_CHROOT:-0}" = 1 ] && echo "a fresh Debian 12" || echo "a throwaway prefix")
echo "package-test: $(basename "$deb") ($(dpkg-deb -f "$deb" Installed-Size) KiB) installs into $where" \
  "and plays a card with its map"
