#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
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
# The log keeps the camera's own clock: said beside the records, and written with no zone.
"$tool" track "$dir/E/GPS/GPS0012.txt" 2> "$dir/err" > /dev/null
check "track says the log's dates are camera time" grep -q "camera time" "$dir/err"
check "export writes the log's camera time with no zone" \
  test "$("$tool" export --format csv "$dir/E/GPS/GPS0012.txt" | sed -n 2p | cut -d, -f1)" = "2015-02-01T10:20:30"
check "and so does the GPX" grep -q '<time>2015-02-01T10:20:30</time>' <("$tool" export "$dir/E/GPS/GPS0012.txt")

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
fails "no command" "usage" "$tool"

# A command line that cannot be read: what was not understood is named, then the usage,
# with status 2.
bad_command_line() { # description, the text stderr names, then the arguments
  local what=$1 named=$2; shift 2
  "$tool" "$@" > "$dir/out" 2> "$dir/err"
  local status=$?
  if [ "$status" = 2 ] && [ "$(head -n 1 "$dir/err")" = "rovana-gps: $named" ] &&
     sed -n 2p "$dir/err" | grep -q '^usage: rovana-gps ' && [ ! -s "$dir/out" ]; then
    echo "ok: $what"; passed=$((passed + 1))
  else
    echo "FAILED: $what (exit $status; stderr: $(cat "$dir/err"))"; failures=$((failures + 1))
  fi
}
bad_command_line "an unknown command" "unknown command 'bogus'" bogus "$log"
bad_command_line "an unknown option" "unknown option '--frmat'" --frmat csv "$log"
bad_command_line "an unknown option of export" "unknown option '--frmat'" export --frmat csv "$log"
bad_command_line "an unknown short option of export" "unknown option '-x'" export -x "$log"
bad_command_line "an unknown option of track" "unknown option '--json'" track --json "$log"
bad_command_line "an unknown option of page" "unknown option '-f'" page -f "$log" "$dir/out.html"
bad_command_line "an unknown format" "export: unknown format 'shp': the format is one of gpx, geojson, kml, csv" \
  export --format=shp "$log"
cp "$log" "$dir/-dash.txt"
check "a log whose name begins with a dash, after --" \
  test "$(cd "$dir" && "$tool" track -- -dash.txt)" = "$("$tool" track "$log")"

# Movies whose track lies elsewhere: an NMEA file and a GPX file beside them, and one
# without any GPS. The movie is a real one, made by ffmpeg.
cam="$dir/cam"
mkdir -p "$cam"
ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=5:duration=1 -c:v mpeg4 -f mp4 "$cam/FILE0001.MOV"
cp "$cam/FILE0001.MOV" "$cam/FILE0002.MOV"
cp "$cam/FILE0001.MOV" "$cam/FILE0003.MOV"
printf '%s\r\n' '$GPRMC,102030.00,A,2232.0000,N,11403.0000,E,21.598,0.00,010215,,,A*58' \
  '$GPGGA,102030.00,2232.0000,N,11403.0000,E,1,08,0.9,12.5,M,0.0,M,,*6D' \
  '$GPRMC,102031.00,A,2231.9940,N,11402.9922,E,22.138,7.00,010215,,,A*55' > "$cam/FILE0001.nmea"
printf '%s\n' '<gpx><trk><trkseg>' '<trkpt lat="22.5331" lon="114.0498"><time>2015-02-01T10:20:31Z</time></trkpt>' \
  '<trkpt lat="22.5330" lon="114.0497"><time>2015-02-01T10:20:32Z</time></trkpt>' '</trkseg></trk></gpx>' > "$cam/FILE0002.GPX"

check "locate names a sidecar and its kind" test "$("$tool" locate "$cam/FILE0001.MOV")" = "$(printf '%s\tNMEA' "$cam/FILE0001.nmea")"
check "locate names the log's place when there is no GPS" test "$("$tool" locate "$cam/FILE0003.MOV")" = "$cam/FILE0003.txt"
check "track reads a movie's sidecar" test "$("$tool" track "$cam/FILE0001.MOV" | wc -l)" = 2
"$tool" track "$cam/FILE0001.MOV" 2> "$dir/err" > /dev/null
check "  whose UTC is no camera time" test ! -s "$dir/err"
check "track reads a GPX file" test "$("$tool" track "$cam/FILE0002.GPX" | wc -l)" = 2
# NMEA with speed and course (altitude only in one second, so none); GPX with a derived speed.
expected_csv=$(printf '%s\n' 'time,latitude,longitude,speed_kmh,altitude_m,heading_deg' \
  '2015-02-01T10:20:30Z,22.5333333,114.0500000,40.00,,0.00' \
  '2015-02-01T10:20:31Z,22.5332333,114.0498700,41.00,,7.00' \
  '2015-02-01T10:20:31Z,22.5331000,114.0498000,54.49,,' \
  '2015-02-01T10:20:32Z,22.5330000,114.0497000,54.49,,')
check "export writes CSV of two clips as one trip" \
  test "$("$tool" export --format csv "$cam/FILE0001.MOV" "$cam/FILE0002.MOV")" = "$expected_csv"
check "export -o writes GPX with a segment per clip" "$tool" export -o "$dir/trip.gpx" "$cam/FILE0001.MOV" "$cam/FILE0002.GPX"
check "the GPX has two segments" test "$(grep -c '<trkseg>' "$dir/trip.gpx")" = 2
"$tool" export --format=geojson -o "$dir/trip.json" "$cam/FILE0001.MOV" "$cam/FILE0003.MOV" 2> "$dir/err"
check "export of a clip with GPS and one without succeeds" test $? = 0
check "and says which had none" grep -qxF "rovana-gps: no GPS found in $cam/FILE0003.MOV" "$dir/err"
check "the GeoJSON is a FeatureCollection" grep -q '"type":"FeatureCollection"' "$dir/trip.json"
fails "track of a movie without GPS" "no GPS found in $cam/FILE0003.MOV" "$tool" track "$cam/FILE0003.MOV"
fails "page of a movie without GPS" "no GPS found in $cam/FILE0003.MOV" "$tool" page "$cam/FILE0003.MOV" "$dir/out.html"
fails "export of clips without GPS" "no GPS found in $cam/FILE0003.MOV" "$tool" export "$cam/FILE0003.MOV" "$dir/empty.txt"
check "says so for each" grep -qF "no GPS found in $dir/empty.txt" "$dir/err"
# A file that is no text is no log, whatever its name says: a stream of binary packets.
for i in $(seq 40); do printf 'G\101\000\020'; head -c 184 /dev/zero | tr '\0' '\377'; done > "$dir/binary.txt"
fails "track of a binary file named as a log" "no GPS found in $dir/binary.txt" "$tool" track "$dir/binary.txt"
fails "export of a binary file named as a log" "no GPS found in $dir/binary.txt" "$tool" export "$dir/binary.txt"
# A log whose every line lacks a fix: the camera never saw the sky.
printf '01.02.15 10:20:30 V 0.000000,N,0.000000,E\r\n01.02.15 10:20:31 V 0.000000,N,0.000000,E\r\n' > "$dir/nosky.txt"
fails "track of a log without a fix" "no GPS found in $dir/nosky.txt" "$tool" track "$dir/nosky.txt"
fails "page of a log without a fix" "no GPS found in $dir/nosky.txt" "$tool" page "$dir/nosky.txt" "$dir/out.html"
fails "export of a log without a fix" "no GPS found in $dir/nosky.txt" "$tool" export "$dir/nosky.txt"
mkdir "$dir/avi" && cp "$cam/FILE0003.MOV" "$dir/avi/clip.avi"
fails "locate of a movie without GPS whose log would be itself" \
  "no GPS found in $dir/avi/clip.avi" "$tool" locate "$dir/avi/clip.avi"
fails "export in an unknown format" "the format is one of" "$tool" export --format shp "$cam/FILE0001.MOV"
fails "export over one of its inputs" "one of the inputs" "$tool" export -o "$cam/FILE0001.nmea" "$cam/FILE0001.MOV" "$cam/FILE0001.nmea"
fails "export into a folder" "cannot write the export" "$tool" export --format gpx -o "$dir/folder.html" "$cam/FILE0001.MOV"
# Without --format, the export's format is the one its name asks for.
for named in "csv:time,latitude,longitude" "CSV:time,latitude,longitude" "gpx:<gpx " "kml:<kml " \
             "geojson:\"FeatureCollection\"" "json:\"FeatureCollection\""; do
  extension=${named%%:*}
  check "export -o trip.$extension writes ${extension,,}" \
    sh -c '"$1" export -o "$2" "$3" && grep -qF -- "$4" "$2"' _ "$tool" "$dir/trip.$extension" "$cam/FILE0001.MOV" "${named#*:}"
done
check "--format wins over the name" \
  sh -c '"$1" export --format csv -o "$2" "$3" && head -n 1 "$2" | grep -q "^time,latitude"' _ "$tool" "$dir/csv.gpx" "$cam/FILE0001.MOV"
for name in trip.txt trip .gpx trip.gpx.bak; do
  bad_command_line "export -o $name without --format" \
    "export: cannot tell the format from the name '$dir/exports/$name': end it in .gpx, .geojson, .kml or .csv, or give --format" \
    export -o "$dir/exports/$name" "$cam/FILE0001.MOV"
done
check "  and writes nothing" test ! -e "$dir/exports"
# A GPX file that stops being XML: its line is named, and it is no track.
printf '%s\n' '<gpx><trk><trkseg>' '<trkpt lat="22.5331" lon="114.0498"><time>2015-02-01T10:20:31Z</time></trkpt>' \
  '</trk></gpx>' > "$dir/broken.gpx"
fails "track of a GPX file that is no XML" "rovana-gps: $dir/broken.gpx: line 3: mismatched tag" "$tool" track "$dir/broken.gpx"
fails "export of a GPX file that is no XML" "rovana-gps: $dir/broken.gpx: line 3: mismatched tag" \
  "$tool" export "$log" "$dir/broken.gpx"
check "  prints no trip" test ! -s "$dir/out"
# A Novatek .TS movie: ffmpeg's stream with the camera's GPS records put among its packets,
# each spread over several packets on a PID of its own; and the same stream without them.
mkdir -p "$dir/ts"
ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=5:duration=2 -c:v mpeg2video -f mpegts "$dir/ts/PLAIN001.TS"
python3 - "$dir/ts/PLAIN001.TS" "$dir/ts/2026_0803_113453_001.TS" <<'EOF'
import struct, sys
movie = open(sys.argv[1], "rb").read()
def packet(counter, start, payload):
    head = bytes([0x47, (0x40 if start else 0) | 0x03, 0x00])
    stuffing = 183 - len(payload)
    return head + bytes([0x30 | counter & 15, stuffing]) + (b"\0" + b"\xff" * (stuffing - 1) if stuffing else b"") + payload
gps, counter = [], 0
for second in range(3):  # 11:34:53 on 3 Aug 2026, 48.1 N 2.1 W, 10 knots, course 90
    data = struct.pack("<6I", 11, 34, 53 + second, 26, 8, 3) + b"ANW\0" + struct.pack("<4f", 4806.0, 206.0, 10.0, 90.0)
    pes = b"\0\0\1\xbf" + struct.pack(">H", len(data) + 200) + data + bytes(200)
    records = []
    for at in range(0, len(pes), 100):
        records.append(packet(counter, at == 0, pes[at:at + 100]))
        counter += 1
    gps.append(b"".join(records))
packets = [movie[i:i + 188] for i in range(0, len(movie), 188)]
step = len(packets) // 3
out = b"".join(p + (gps[i // step] if i % step == 0 and i // step < 3 else b"") for i, p in enumerate(packets))
open(sys.argv[2], "wb").write(out)
EOF
ts="$dir/ts/2026_0803_113453_001.TS"
check "locate names a .TS movie's GPS stream" test "$("$tool" locate "$ts")" = "$(printf '%s\tNovatek TS' "$ts")"
expected_csv=$(printf '%s\n' 'time,latitude,longitude,speed_kmh,altitude_m,heading_deg' \
  '2026-08-03T11:34:53Z,48.1000000,-2.1000000,18.52,,90.00' \
  '2026-08-03T11:34:54Z,48.1000000,-2.1000000,18.52,,90.00' \
  '2026-08-03T11:34:55Z,48.1000000,-2.1000000,18.52,,90.00')
check "export of a .TS movie writes its track" test "$("$tool" export --format csv "$ts")" = "$expected_csv"
fails "export of a .TS movie without GPS is no track" "no GPS found in $dir/ts/PLAIN001.TS" \
  "$tool" export -o "$dir/ts/plain.csv" "$dir/ts/PLAIN001.TS"
check "  and writes nothing" test ! -e "$dir/ts/plain.csv"
fails "track of a .TS movie without GPS" "no GPS found in $dir/ts/PLAIN001.TS" "$tool" track "$dir/ts/PLAIN001.TS"
# LigoGPS movies: a trailer after moov with the track in plain text, and one with only an
# encrypted directory.
mkdir -p "$dir/ligo"
python3 - "$cam/FILE0003.MOV" "$dir/ligo" <<'EOF'
import struct, sys
movie = open(sys.argv[1], "rb").read()
def trailer(directory):
    body = b"****" + struct.pack(">II", 1, 0) + directory
    return body + b"####" + struct.pack(">I", len(body) + 8)
text = b"2026/08/03 11:34:53 N:48.100000 W:002.100000 19.0 km/h x: y: z: A:212.0 H: M:"
plain = b"SKIPLIGOGPSINFO     " + struct.pack(">I", 1) + struct.pack(">I", 0) + text.ljust(128, b"\0")
open(sys.argv[2] + "/PLAIN.MP4", "wb").write(movie + trailer(bytes(range(200)) + plain))
open(sys.argv[2] + "/SECRET.MP4", "wb").write(movie + trailer(bytes(range(200))))
EOF
check "locate names a LigoGPS trailer" test "$("$tool" locate "$dir/ligo/PLAIN.MP4")" = "$(printf '%s\tLigoGPS' "$dir/ligo/PLAIN.MP4")"
check "export reads its plain records, at camera time" \
  test "$("$tool" export --format csv "$dir/ligo/PLAIN.MP4" | tail -n 1)" = \
  '2026-08-03T11:34:53,48.1000000,-2.1000000,19.00,,'
fails "locate says when the GPS is encrypted" "rovana-gps: $dir/ligo/SECRET.MP4: encrypted GPS" "$tool" locate "$dir/ligo/SECRET.MP4"
fails "export says when the GPS is encrypted" "rovana-gps: $dir/ligo/SECRET.MP4: encrypted GPS" \
  "$tool" export --format csv "$dir/ligo/SECRET.MP4"
# A camera's log with garbage among its fixes, which log their speed and heading.
printf '%s\r\n' '14.05.26 10:20:30 A 22.600000,N,114.100000,E,5.4,89' \
  '14.05.26 99:99:99 A 999.0,N,-5000,E,abc,xyz' 'some random text' \
  '14.05.26 10:20:31 A 22.600050,N,114.100000,E,5.6,90' > "$dir/garbled.txt"
expected_csv=$(printf '%s\n' 'time,latitude,longitude,speed_kmh,altitude_m,heading_deg' \
  '2026-05-14T10:20:30,22.6000000,114.1000000,5.40,,89.00' \
  '2026-05-14T10:20:31,22.6000500,114.1000000,5.60,,90.00')
check "export leaves out a log's garbage and keeps its logged speed and heading" \
  test "$("$tool" export --format csv "$dir/garbled.txt")" = "$expected_csv"
check "  and its GPX has no point off the earth" \
  sh -c '"$1" export "$2" | grep -c "<trkpt lat=\"22\.600" | grep -qx 2 && ! "$1" export "$2" | grep -q "999\|T00:00"' \
  _ "$tool" "$dir/garbled.txt"
rm -f "$dir/partial.gpx"
fails "export of a log and a missing file" "$dir/missing.txt: No such file or directory" \
  "$tool" export -o "$dir/partial.gpx" "$log" "$dir/missing.txt"
check "  writes no trip without the missing clip" test ! -e "$dir/partial.gpx"
fails "export to standard output of a missing file" "$dir/missing.txt: No such file or directory" \
  "$tool" export "$dir/missing.txt" "$log"
check "  prints no trip" test ! -s "$dir/out"
fails "export of a folder among the inputs" "not a regular file" "$tool" export "$log" "$dir/E"
fails "export on a full disk" "$full_disk_error" "${on_full_disk[@]}" "$tool" export --format gpx -o "$full/page.html" "$dir/long.txt"
check "the movies and their sidecars are as they were" test "$(ls "$cam" | wc -l)" = 5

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
