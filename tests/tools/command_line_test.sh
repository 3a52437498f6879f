#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs' standard options as a table, run with no display at all: --help and
# --version print on stdout and exit 0; a bad argument gives one usage line (after the
# reason, if any) on stderr, nothing on stdout, and exit status 2.
# usage: command_line_test.sh VERSION PROGRAM...   (each PROGRAM a path to rovana, rovana-gps, ...)
set -u
version=$1; shift
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0 passed=0

# expect PROGRAM STATUS STDOUT-PATTERN STDERR-PATTERN STDERR-LINES ARGUMENT...
# (an empty pattern means that stream must be empty)
expect() {
  local program=$1 status=$2 outPattern=$3 errPattern=$4 errLines=$5; shift 5
  local name what
  name=$(basename "$program")
  what="$name $*"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" "$@" >"$out" 2>"$err"
  local got=$? problems=()
  [ "$got" -eq "$status" ] || problems+=("exit $got, not $status")
  if [ -z "$outPattern" ]; then [ ! -s "$out" ] || problems+=("stdout not empty"); 
  else grep -qE -- "$outPattern" "$out" || problems+=("stdout lacks /$outPattern/"); fi
  if [ -z "$errPattern" ]; then [ ! -s "$err" ] || problems+=("stderr not empty");
  else grep -qE -- "$errPattern" "$err" || problems+=("stderr lacks /$errPattern/"); fi
  [ -z "$errLines" ] || [ "$(wc -l <"$err")" -eq "$errLines" ] || problems+=("stderr has $(wc -l <"$err") lines, not $errLines")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $what"; passed=$((passed + 1))
  else
    echo "FAILED: $what: ${problems[*]}"; sed 's/^/  stdout: /' "$out"; sed 's/^/  stderr: /' "$err"
    failures=$((failures + 1))
  fi
}

for program in "$@"; do
  name=$(basename "$program")
  expect "$program" 0 "^usage: $name" "" ""   --help
  expect "$program" 0 "^usage: $name" "" ""   -h
  expect "$program" 0 "^$name $version\$" "" "" --version
  expect "$program" 0 "GNU GPL version 3 or later" "" "" --version
  expect "$program" 2 "" "^usage: $name " ""  --no-such-option
  expect "$program" 2 "" "^usage: $name " ""  --no-such-option --help
done

# The player: the reason and the usage line; the movies' own "--"; no display is said once.
for program in "$@"; do
  case $(basename "$program") in
  rovana)
    expect "$program" 2 "" "unknown option '--bogus'" 2 --bogus
    expect "$program" 2 "" "unknown option '-x'" 2 -x clip.MOV
    expect "$program" 1 "" "no display" 1
    expect "$program" 1 "" "no display" 1 --verbose -- --a-movie.MOV
    ;;
  rovana-gps)
    expect "$program" 2 "" "^usage: rovana-gps " 1
    expect "$program" 2 "" "unknown command 'bogus'" 2 bogus
    expect "$program" 2 "" "^usage: rovana-gps " 1 locate
    expect "$program" 2 "" "^usage: rovana-gps " 1 page only-the-log.txt
    ;;
  esac
done

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
