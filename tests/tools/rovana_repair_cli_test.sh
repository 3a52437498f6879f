#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# rovana-repair end to end on a small camera folder: the reference is chosen beside the cut
# movie and named, the copy lands under its default name and is printed, an existing copy
# is never replaced, and wrong arguments give the usage line and status 2. No display is
# needed.
set -u
tool=$1
. "$(dirname "${BASH_SOURCE[0]}")/cli_check.sh"

ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=320x240:rate=30:duration=2 \
  -f lavfi -i sine=sample_rate=48000:duration=2 -ac 2 -c:v libx264 -preset veryfast -g 30 \
  -x264-params repeat-headers=1 -pix_fmt yuv420p -c:a aac -f mov "$dir/FILE0001.MOV" || exit 1
head -c $(( $(stat -c %s "$dir/FILE0001.MOV") / 2 )) "$dir/FILE0001.MOV" > "$dir/FILE0002.MOV"
cp "$dir/FILE0002.MOV" "$dir/before"

out=$("$tool" "$dir/FILE0002.MOV" 2> "$dir/err"); status=$?
check "a cut movie is repaired" test "$status" = 0
check "the copy's path is printed" test "$out" = "$dir/FILE0002-repaired.MOV"
check "the reference chosen is named" grep -q "reference: $dir/FILE0001.MOV" "$dir/err"
check "FFmpeg decodes the copy" test -z "$(ffmpeg -nostdin -v error -i "$dir/FILE0002-repaired.MOV" -f null - 2>&1)"
check "the cut movie is unchanged" cmp -s "$dir/FILE0002.MOV" "$dir/before"
cp "$dir/FILE0002-repaired.MOV" "$dir/copy"
"$tool" --reference "$dir/FILE0001.MOV" "$dir/FILE0002.MOV" 2> "$dir/err"; status=$?
check "an existing copy is not replaced" test "$status" = 1
check "  and says why" grep -q "exists" "$dir/err"
check "  and stays as it was" cmp -s "$dir/FILE0002-repaired.MOV" "$dir/copy"
"$tool" -o "$dir/other.MOV" "$dir/FILE0001.MOV" 2> "$dir/err"; status=$?
check "a whole movie is refused" test "$status" = 1
check "  with its reason" grep -q "whole movie" "$dir/err"
check "  and no file" test ! -e "$dir/other.MOV"
check "--help works without a display" sh -c '"$1" --help | grep -q "^usage: rovana-repair"' _ "$tool"
check "--version works without a display" sh -c '"$1" --version | grep -q "^rovana-repair "' _ "$tool"
# A movie that is not there is named as such, whether a reference is given or looked for.
for args in "$dir/NOSUCH.MOV" "--reference $dir/FILE0001.MOV $dir/NOSUCH.MOV"; do
  # shellcheck disable=SC2086
  "$tool" $args > "$dir/out" 2> "$dir/err"; status=$?
  check "'$args' exits with 1" test "$status" = 1
  check "'$args' says there is no such file" \
    test "$(cat "$dir/err")" = "rovana-repair: $dir/NOSUCH.MOV: No such file or directory"
  check "'$args' prints no copy" test ! -s "$dir/out"
done
mkdir "$dir/folder.MOV"
"$tool" "$dir/folder.MOV" 2> "$dir/err"; status=$?
check "a folder is refused with status 1" test "$status" = 1
check "  as a folder" grep -qxF "rovana-repair: $dir/folder.MOV: a folder, not a movie" "$dir/err"
# Wrong arguments: what was not understood (when there is something to name), then the usage.
while IFS='|' read -r args named; do
  # shellcheck disable=SC2086
  "$tool" $args > /dev/null 2> "$dir/err"; status=$?
  check "'$args' exits with 2" test "$status" = 2
  if [ -n "$named" ]; then
    check "'$args' names the problem" test "$(head -n 1 "$dir/err")" = "rovana-repair: $named"
  fi
  check "'$args' gives the usage line" grep -q "^usage: rovana-repair" "$dir/err"
done <<'CASES'
|
--reference|option '--reference' needs a file name
-o|option '-o' needs a file name
--bogus x.MOV|unknown option '--bogus'
-x x.MOV|unknown option '-x'
x.MOV --frmat|unknown option '--frmat'
a.MOV b.MOV|one movie at a time, not also 'b.MOV'
CASES
[ "$failures" -eq 0 ]
