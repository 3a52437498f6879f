#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build/rovana_<version>_amd64.deb from the build tree (configured
# and built as needed; only what the package holds is built), then checks it as Debian
# would: lintian (no errors, every program hardened), desktop-file-validate and appstreamcli
# on what it installs.
#   scripts/package.sh [BUILD_DIR (default build)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake -S . -B "$build" >/dev/null
# Everything the package installs, named outright: a list read back from `--target help`
# through `grep -q` lost rovana-repair in a fresh folder, where grep's early exit killed
# cmake mid-list (pipefail) and cpack then missed the program.
targets=(rovana rovana-gps rovana-repair rovana-export rovana_skin_folder rovana_man rovana_changelog)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
rm -f "$build"/rovana_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/rovana_*_amd64.deb)

# What it installs, checked by the desktop's own validators.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml >/dev/null
# lintian's errors fail the build, and so does any of its hardening tags (a program built
# without Debian's hardening flags; some of those tags are only "info"); its warnings are shown.
lintian --allow-root --display-info --tag-display-limit 0 "$deb" | tee "$build/lintian.txt" || true
if grep -q '^E:' "$build/lintian.txt"; then
  echo "package.sh: lintian reports errors" >&2
  exit 1
fi
if grep -q ': hardening-' "$build/lintian.txt"; then
  echo "package.sh: lintian finds programs built without hardening" >&2
  exit 1
fi
echo "package: $deb"
