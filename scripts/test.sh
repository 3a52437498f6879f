#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test:
#  1. the plain-C++ layers again under AddressSanitizer + UBSan (build-asan/),
#  2. the fuzz targets for FUZZ_SECONDS each (default 60) on their committed corpora (build-fuzz/),
#  3. the Debian package built in an empty folder, unpacked and run on a demo card
#     (scripts/package-test.sh),
#  4. the whole suite, window tests included, under a private Xvfb (build/).
# Exits non-zero on any failure.
set -euo pipefail
# Whatever stops the run says where, even a step whose own output is quiet.
trap 'echo "test.sh: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/install-deps.sh

# Every file names its copyright and licence (REUSE); a second or so.
echo "== licences (reuse lint)"
reuse lint >/dev/null || { reuse lint | tail -20; exit 1; }

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DROVANA_PLAIN_ONLY=ON -DROVANA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVANA_PLAIN_ONLY=ON \
  -DROVANA_FUZZ=ON -DROVANA_TESTS=OFF -DROVANA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"

# A private X server for the window tests; the tests find it through DISPLAY. -noreset:
# otherwise the server resets whenever its last client leaves, and a test that connects
# during the reset is refused ("could not connect to display").
export XDG_RUNTIME_DIR=$(mktemp -d /tmp/rovana-xdg.XXXXXX)
chmod 700 "$XDG_RUNTIME_DIR"
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
print_dir=$(mktemp -d /tmp/rovana-print.XXXXXX)
trap 'kill $xvfb_pid 2>/dev/null || true; "$root/scripts/pdf-print-queue.sh" stop "$print_dir"; rm -rf "$XDG_RUNTIME_DIR" "$print_dir"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb

# A private print scheduler with a PDF printer for the printing tests (its backend runs as
# root; elsewhere those tests say they were skipped).
if [ "$(id -u)" -eq 0 ]; then
  queue_env=$(scripts/pdf-print-queue.sh start "$print_dir")
  eval "$queue_env"
else
  echo "== not root: no PDF print queue, the printing test is skipped"
fi

echo "== fuzzing (${FUZZ_SECONDS:-60} s per target)"
for target in build-fuzz/bin/fuzz_*; do
  [ -x "$target" ] || continue
  scripts/fuzz.sh "$(basename "$target" | sed 's/^fuzz_//')" "${FUZZ_SECONDS:-60}" build-fuzz
done

echo "== plain layers under AddressSanitizer + UBSan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== the Debian package, built from nothing, unpacked into a throwaway prefix and run on a demo card"
scripts/package-test.sh

echo "== all tests"
ctest --test-dir build --output-on-failure -j "$jobs"
