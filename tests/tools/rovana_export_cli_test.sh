#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# rovana-export end to end on a camera's card of three clips: a stretch across them is
# written with its GPX beside it and its track inside, both paths printed; an existing
# file is never replaced; a missing file, a start past the end and wrong arguments give
# their statuses. No display is needed.
# usage: rovana_export_cli_test.sh TOOL MAKE-DEMO-CARD-SCRIPT
set -u
tool=$1 makeCard=$2
. "$(dirname "${BASH_SOURCE[0]}")/cli_check.sh"

bash "$makeCard" "$dir/card" 8 >/dev/null || exit 1

out=$("$tool" --from 0:05.5 --to 18.5 -o "$dir/incident.mp4" "$dir/card" 2> "$dir/err"); status=$?
check "a stretch across three clips is written" test "$status" = 0
check "  the movie's and the GPX file's paths are printed" \
  test "$out" = "$dir/incident.mp4"$'\n'"$dir/incident.gpx"
check "  the summary names the clips and fixes" grep -q "of 3 clips, 14 GPS fixes" "$dir/err"
check "  no progress line off a terminal" sh -c '! grep -q "%" "$1"' _ "$dir/err"
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$dir/incident.mp4")
check "  about 13 s long (within a key frame's distance)" \
  awk -v d="$duration" 'BEGIN { exit !(d > 12.9 && d < 14.1) }'
check "  FFmpeg decodes it whole" test -z "$(ffmpeg -nostdin -v error -i "$dir/incident.mp4" -f null - 2>&1)"
check "  exiftool reads its 14 fixes" \
  test "$(exiftool -ee -G3 -GPSLatitude "$dir/incident.mp4" | grep -c 'GPS Latitude')" = 14
check "  the GPX holds 14 fixes" test "$(grep -c '<trkpt ' "$dir/incident.gpx")" = 14

cp "$dir/incident.mp4" "$dir/before"
"$tool" --from 0 --to 2 -o "$dir/incident.mp4" "$dir/card" > /dev/null 2> "$dir/err"; status=$?
check "an existing movie is not replaced" test "$status" = 1
check "  and says why" grep -q "incident.mp4 exists already" "$dir/err"
check "  and stays as it was" cmp -s "$dir/incident.mp4" "$dir/before"

"$tool" --from 0 --to 2 -o "$dir/a.mp4" "$dir/no-such.MOV" > /dev/null 2> "$dir/err"; status=$?
check "a missing movie fails" test "$status" = 1
check "  naming it" grep -q "no-such.MOV: No such file" "$dir/err"
"$tool" --from 1:00 --to 1:10 -o "$dir/a.mp4" "$dir/card" > /dev/null 2> "$dir/err"; status=$?
check "a start past the end fails" test "$status" = 1
check "  and says where the drive ends" grep -q "past the end of the drive" "$dir/err"
check "  with no file" test ! -e "$dir/a.mp4"

# Two recordings of a front and a rear lens, each rear 2 s late, given as files: the rear
# goes beside the front over the same stretch.
mkdir "$dir/two"
for name in 20240101_120000_F:testsrc2 20240101_120002_R:smptebars 20240101_120006_F:testsrc2 \
  20240101_120008_R:smptebars; do
  ffmpeg -v error -f lavfi -i "${name#*:}=size=160x120:rate=30" -t 6 -c:v libx264 -preset ultrafast \
    -g 30 -pix_fmt yuv420p "$dir/two/${name%%:*}.MP4" || exit 1
done
out=$("$tool" --from 3 --to 9 -o "$dir/CLIP.MP4" "$dir"/two/*.MP4 2> "$dir/err"); status=$?
check "a stretch of a front and rear across two recordings is written" test "$status" = 0
check "  both movies' paths are printed" test "$out" = "$dir/CLIP.MP4"$'\n'"$dir/CLIP_R.MP4"
front=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$dir/CLIP.MP4")
rear=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$dir/CLIP_R.MP4")
check "  the rear as long as the front (within a key frame's distance)" \
  awk -v f="$front" -v r="$rear" 'BEGIN { exit !(f > 5.9 && f < 7.1 && r - f < 1 && f - r < 1) }'

for args in "--from 5 --to 2 -o $dir/a.mp4 $dir/card" "--from 5 -o $dir/a.mp4 $dir/card" \
  "--from 1:75 --to 2:00 -o $dir/a.mp4 $dir/card" "--from x --to 2 -o $dir/a.mp4 $dir/card" \
  "--from 1 --to 2 $dir/card" "--from 1 --to 2 -o $dir/a.mp4"; do
  # shellcheck disable=SC2086
  "$tool" $args > /dev/null 2> "$dir/err"; status=$?
  check "wrong arguments ($args): status 2 and the usage" \
    sh -c 'test "$1" = 2 && grep -q "^usage: rovana-export " "$2"' _ "$status" "$dir/err"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
