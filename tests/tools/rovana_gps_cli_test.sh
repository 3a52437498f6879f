#!/usr/bin/env bash
# rovana-gps end to end: locate, track and page on a small camera folder; errors on stderr
# with a non-zero exit.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
passed=0
check() { # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; passed=$((passed + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

mkdir -p "$dir/E/DCIM/100MEDIA" "$dir/E/GPS"
printf '01.02.15 10:20:30 A 22.533333,N,114.050000,E\r\n01.02.15 10:20:31 A 22.6,S,114.1,W\r\n' > "$dir/E/GPS/GPS0012.txt"

check "locate finds the log two folders up" \
  test "$("$tool" locate "$dir/E/DCIM/100MEDIA/AMBA0012.MOV")" = "$dir/E/GPS/GPS0012.txt"
check "locate falls back beside the movie" \
  test "$("$tool" locate "$dir/E/DCIM/100MEDIA/AMBA0013.MOV")" = "$dir/E/DCIM/100MEDIA/GPS0013.txt"

expected=$(printf '1031745\t0\t0\t0\t0\t0\t114.05\t22.533332999999999\t0\t0\n1031745\t1\t0\t0\t0\t0\t-114.09999999999999\t-22.600000000000001\t0\t0')
check "track prints one record a line" test "$("$tool" track "$dir/E/GPS/GPS0012.txt")" = "$expected"

check "page writes the map page" "$tool" page "$dir/E/GPS/GPS0012.txt" "$dir/page.html"
check "the page holds the track" grep -q 'new google.maps.LatLng(-22.600000,-114.100000)' "$dir/page.html"

: > "$dir/empty.txt"
check "an empty log is an empty track" test -z "$("$tool" track "$dir/empty.txt")"
for args in "track $dir/missing.txt" "track $dir/E" "page $dir/E/GPS/GPS0012.txt $dir/no/such/page.html" \
            "page $dir/empty.txt $dir/out.html" "bogus" ""; do
  # shellcheck disable=SC2086
  "$tool" $args > "$dir/out" 2> "$dir/err"
  status=$?
  check "'$args' fails with a message on stderr" test "$status" -ne 0 -a -s "$dir/err"
done
check "no page written for an empty log" test ! -e "$dir/out.html"
check "--help explains the commands" sh -c "'$tool' --help | grep -q 'rovana-gps page LOG OUT.html'"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
