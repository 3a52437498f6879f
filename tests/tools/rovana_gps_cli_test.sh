#!/usr/bin/env bash
# rovana-gps end to end: locate, track and page on a small camera folder; then a table of
# hostile cases, each of which must fail with a reason on stderr, a non-zero exit, in
# bounded time, leaving every file it was given as it was.
set -u
tool=$1
dir=$(mktemp -d)
full="$dir/full"
mounted=0
cleanup() {
  [ "$mounted" = 1 ] && umount -l "$full"
  rm -rf "$dir"
}
trap cleanup EXIT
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
for relative in "E DCIM/100MEDIA/AMBA0012.MOV" "E/DCIM/100MEDIA AMBA0012.MOV" "E/DCIM/100MEDIA ./AMBA0012.MOV" \
                "E/DCIM ../DCIM/100MEDIA/AMBA0012.MOV"; do
  set -- $relative
  check "locate from $1 with $2" test "$(cd "$dir/$1" && "$tool" locate "$2")" = "$dir/E/GPS/GPS0012.txt"
done

expected=$(printf '1031745\t0\t0\t0\t0\t0\t114.05\t22.533332999999999\t0\t0\n1031745\t1\t0\t0\t0\t0\t-114.09999999999999\t-22.600000000000001\t0\t0')
check "track prints one record a line" test "$("$tool" track "$dir/E/GPS/GPS0012.txt")" = "$expected"

check "page writes the map page" "$tool" page "$dir/E/GPS/GPS0012.txt" "$dir/page.html"
check "the page holds the track" grep -q 'new google.maps.LatLng(-22.600000,-114.100000)' "$dir/page.html"

: > "$dir/empty.txt"
check "an empty log is an empty track" test -z "$("$tool" track "$dir/empty.txt")"
check "--help explains the commands" sh -c "'$tool' --help | grep -q 'rovana-gps page LOG OUT.html'"

# The hostile files.
log="$dir/E/GPS/GPS0012.txt"
cp "$log" "$dir/log.before"
for i in $(seq 300); do printf '01.02.15 10:%02d:%02d A 22.%06d,N,114.%06d,E\n' $((i / 60)) $((i % 60)) "$i" "$i"; done > "$dir/long.txt"
truncate -s $((2 * 1024 * 1024 * 1024 + 1)) "$dir/huge.txt"     # sparse: no disk is used
yes a | head -n $((1 << 25 | 1)) > "$dir/many.txt"                # 2^25 + 1 lines of one letter
mkfifo "$dir/fifo.html" "$dir/fifo.txt"
mkdir "$dir/folder.html"
ln "$log" "$dir/hardlink.txt"
ln -s "$log" "$dir/symlink.html"
program_page="$(dirname "$tool")/Google-earth.html"
program_page_before=$(cksum "$program_page" 2>/dev/null || echo none)

# A full disk: a small tmpfs filled up where we may mount one, else a file size limit.
mkdir "$full"
old_page='<html>an older page that the browser shows well</html>'
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
  mounted=1
  printf '%s\n' "$old_page" > "$full/page.html"
  dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null
  on_full_disk=()
  full_disk_error="No space left on device"
else
  printf '%s\n' "$old_page" > "$full/page.html"
  # 8 KiB at most per file; a write past it fails ("File too large") instead of killing the tool.
  on_full_disk=(bash -c 'trap "" XFSZ; ulimit -f 16; exec "$@"' bash)
  full_disk_error="File too large"
fi

fails() { # description, a text stderr must hold, then the command
  local what=$1 reason=$2; shift 2
  timeout 60 "$@" > "$dir/out" 2> "$dir/err"
  local status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 124 ] && grep -qF -- "$reason" "$dir/err"; then
    echo "ok: $what"; passed=$((passed + 1))
  else
    echo "FAILED: $what (exit $status; stderr: $(cat "$dir/err"))"; failures=$((failures + 1))
  fi
}

fails "a missing log" "No such file or directory" "$tool" track "$dir/missing.txt"
fails "a folder as the log" "not a regular file" "$tool" track "$dir/E"
fails "a FIFO as the log" "not a regular file" "$tool" track "$dir/fifo.txt"
fails "a log over 2 GiB" "too large: 2147483649 bytes, the limit is 2 GiB" "$tool" track "$dir/huge.txt"
fails "a log of more than 2^25 lines" "too many lines" "$tool" track "$dir/many.txt"
fails "a page of a log over 2 GiB" "too large" "$tool" page "$dir/huge.txt" "$dir/huge.html"
fails "a page of a log of too many lines" "too many lines" "$tool" page "$dir/many.txt" "$dir/many.html"
# The tool cannot start under a small address space when built with AddressSanitizer.
if { bash -c 'ulimit -v 50000; exec "$0" --help' "$tool" > /dev/null; } 2> /dev/null; then
  fails "a log too large for the memory" "out of memory" sh -c "ulimit -v 50000; exec '$tool' track '$dir/many.txt'"
else
  echo "skipped: a log too large for the memory (the tool needs more address space than the test gives)"
fi
fails "the track to a full output" "writing the track" sh -c "exec '$tool' track '$dir/long.txt' > /dev/full"
fails "a page of an empty log" "the log holds no line" "$tool" page "$dir/empty.txt" "$dir/out.html"
fails "a page into a missing folder" "No such file or directory" "$tool" page "$log" "$dir/no/such/page.html"
fails "a page without a name" "needs a file name" "$tool" page "$log" ""
fails "a page over its own log" "the log itself" "$tool" page "$log" "$log"
fails "a page over a hard link to the log" "the log itself" "$tool" page "$log" "$dir/hardlink.txt"
fails "a page over a link to the log" "the log itself" "$tool" page "$log" "$dir/symlink.html"
fails "a page into a FIFO" "not a regular file" "$tool" page "$log" "$dir/fifo.html"
fails "a page into a folder" "not a regular file" "$tool" page "$log" "$dir/folder.html"
fails "a page into a device" "not a regular file" "$tool" page "$log" /dev/null
fails "a page on a full disk" "$full_disk_error" "${on_full_disk[@]}" "$tool" page "$dir/long.txt" "$full/page.html"
fails "locate without a movie" "needs a movie" "$tool" locate ""
fails "an unknown command" "usage" "$tool" bogus
fails "no command" "usage" "$tool"

check "the log is as it was" cmp -s "$log" "$dir/log.before"
check "the old page on the full disk is as it was" test "$(cat "$full/page.html")" = "$old_page"
check "no scrap is left beside the pages" test -z "$(find "$dir" "$full" -name '*.tmp')"
check "the FIFO is still a FIFO" test -p "$dir/fifo.html"
check "the folder is still empty" test -z "$(ls -A "$dir/folder.html")"
check "no page for a log that was not read" test ! -e "$dir/out.html" -a ! -e "$dir/huge.html" -a ! -e "$dir/many.html"
check "the player's page beside the tool is untouched" \
  test "$(cksum "$program_page" 2>/dev/null || echo none)" = "$program_page_before"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
