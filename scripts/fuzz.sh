#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one libFuzzer target for a given time: scripts/fuzz.sh NAME SECONDS [BUILD_DIR]
# NAME is the part after fuzz_ (e.g. gps_log). New inputs go to a scratch folder;
# the committed corpus in fuzz/corpus/NAME is only read.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1
seconds=${2:-60}
build=${3:-build-fuzz}
if [ ! -x "$build/bin/fuzz_$name" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVANA_PLAIN_ONLY=ON \
    -DROVANA_FUZZ=ON -DROVANA_TESTS=OFF -DROVANA_BENCH=OFF >/dev/null
  cmake --build "$build" --target "fuzz_$name"
fi
scratch=$(mktemp -d /tmp/rovana-fuzz.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
corpus=()
[ -d "fuzz/corpus/$name" ] && corpus+=("fuzz/corpus/$name")
log="$scratch/fuzz.log"
mkdir -p "$scratch/new"
if "$build/bin/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
     -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch/new" "${corpus[@]}" >"$log" 2>&1; then
  echo "fuzz_$name: $(grep -E '^Done|number_of_executed_units' "$log" | head -1)"
else
  cat "$log"
  for crash in "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/oom-*; do
    [ -e "$crash" ] && echo "failing input (base64): $(base64 -w0 "$crash")"
  done
  exit 1
fi
