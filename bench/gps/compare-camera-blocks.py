#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The GPS of large 70mai, 70mai Pro, BlackVue and Novatek movies read by Rovana, in one run.

  bench/gps/compare-camera-blocks.py [BUILD_DIR]     (default: build; RUNS=3, SIZE=1 GiB)

Kinds that need no scan (70mai's blocks listed in moov, 70mai Pro's GPS box and BlackVue's
gps box after a sparse mdat of SIZE bytes, one record a second for an hour) run beside
`exiftool -ee`: the median wall time of each, their ratio, and what Rovana's load read
(rchar of /proc/self/io) against the file's size.

The kind that must scan (Novatek blocks inside mdat, no list: SIZE bytes of stand-in video
with a block after each 4 MiB) runs beside `cat FILE > /dev/null`: the median wall time of
each, their ratio, and the load's peak memory. Warm, with the movies in the page cache, and,
as root, cold after dropping the page cache before each run.
"""
import os
import random
import re
import statistics
import struct
import sys
import tempfile
import time

from cold_timing import drop_caches, timed

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
PROBE = os.path.join(BUILD, "bin", "probe_embedded_gps")
RUNS = int(os.environ.get("RUNS", "3"))
SIZE = int(os.environ.get("SIZE", str(1 << 30)))
SECONDS = 3600
START = 1438416030  # 2015-08-01 08:00:30 UTC


def box(kind, payload):
    return struct.pack(">I", 8 + len(payload)) + kind + payload


FTYP = box(b"ftyp", b"isom" + struct.pack(">I", 0x200) + b"isomiso2mp41")
MVHD = box(b"mvhd", bytes(100))


def place(i):
    return 22.5 + i * 1e-4, 114.05 + i * 1.3e-4


def nmea(body):
    checksum = 0
    for c in body.encode():
        checksum ^= c
    return f"${body}*{checksum:02X}"


def degree_minutes(value, width):
    whole = int(value)
    return f"{whole:0{width}d}{(value - whole) * 60:07.4f}"


def seventymai_list_movie(path):
    """Blocks inside a sparse mdat, each listed by moov's gps box after it."""
    mdat_at = len(FTYP)
    spacing = SIZE // SECONDS
    pairs = b""
    with open(path, "wb") as out:
        out.write(FTYP + struct.pack(">I", 1) + b"mdat" + struct.pack(">Q", SIZE + 16))
        for i in range(SECONDS):
            lat, lon = place(i)
            block = bytes(30) + b"A" + struct.pack("<iiH", round(lat * 1e7), round(lon * 1e7), i % 360)
            at = mdat_at + 16 + i * spacing
            out.seek(at)
            out.write(block + bytes(64 - len(block)))
            pairs += struct.pack(">II", at, 64)
        out.seek(mdat_at + 16 + SIZE)
        out.write(box(b"moov", MVHD + box(b"gps ", struct.pack(">II", 1, SECONDS) + pairs)))


def sparse_movie(path, tail):
    with open(path, "wb") as out:
        out.write(FTYP + struct.pack(">I", 1) + b"mdat" + struct.pack(">Q", SIZE + 16))
        out.seek(len(FTYP) + 16 + SIZE)
        out.write(tail)


def seventymai_pro_movie(path):
    records = b""
    for i in range(SECONDS):
        lat, lon = place(i)
        packed = [int(v) * 100000 + round((v - int(v)) * 60000) for v in (lat, lon)]
        records += struct.pack("<IIII", 1, 1, i + 1, 40000) + b"N" + struct.pack("<I", packed[0]) + b"E" + \
            struct.pack("<I", packed[1]) + bytes(10)
    # The camera's own small header: no track's handler before the box, as exiftool wants.
    sparse_movie(path, box(b"moov", MVHD) + box(b"GPS ", records + bytes(36)))


def blackvue_movie(path):
    text = ""
    for i in range(SECONDS):
        lat, lon = place(i)
        t = time.gmtime(START + i)
        rmc = nmea(f"GPRMC,{t.tm_hour:02d}{t.tm_min:02d}{t.tm_sec:02d}.00,A,{degree_minutes(lat, 2)},N,"
                   f"{degree_minutes(lon, 3)},E,21.6,90.0,{t.tm_mday:02d}{t.tm_mon:02d}{t.tm_year % 100:02d},,,A")
        text += f"[{(START + i) * 1000}]{rmc}\r\n"
    sparse_movie(path, box(b"moov", MVHD) + box(b"free", box(b"gps ", text.encode() + bytes(16))))


def novatek_mdat_movie(path):
    """SIZE bytes of stand-in video, a Novatek long record in a free box after each 4 MiB."""
    video = random.Random(1).randbytes(4 << 20)
    blocks = SIZE // len(video)
    with open(path, "wb") as out:
        out.write(FTYP + box(b"moov", MVHD))
        out.write(struct.pack(">I", 1) + b"mdat" + struct.pack(">Q", 16 + blocks * (len(video) + 8 + 12 + 0x4C)))
        for i in range(blocks):
            lat, lon = place(i)
            t = time.gmtime(START + i)
            fields = struct.pack("<6I", t.tm_hour, t.tm_min, t.tm_sec, t.tm_year - 2000, t.tm_mon, t.tm_mday)
            fields += b"ANE\0" + struct.pack("<4f", float(degree_minutes(lat, 2)), float(degree_minutes(lon, 3)),
                                             11.7, 90.0)
            record = b"freeGPS " + struct.pack("<I", 0x4C) + bytes(32) + fields
            out.write(video + box(b"free", record))
    return blocks


def probe(movie, kind, fixes):
    seconds, out = timed(["/usr/bin/time", "-f", "maxrss %M", PROBE, movie])
    found = re.search(r"source (.+) fixes (\d+) seconds (\S+) rchar (\d+)", out)
    if not found or found.group(1) != kind or int(found.group(2)) != fixes:
        sys.exit(f"the load found {out.strip()!r}, not {fixes} fixes of {kind}")
    return seconds, float(found.group(3)), int(found.group(4)), int(re.search(r"maxrss (\d+)", out).group(1))


def main():
    can_drop = os.geteuid() == 0 and os.access("/proc/sys/vm/drop_caches", os.W_OK)
    with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR", "/var/tmp")) as tmp:
        for kind, make in (("70mai gps", seventymai_list_movie), ("70mai Pro GPS", seventymai_pro_movie),
                           ("BlackVue NMEA", blackvue_movie)):
            movie = os.path.join(tmp, "FILE0001.MP4")
            make(movie)
            size = os.path.getsize(movie)
            exiftool = ["exiftool", "-q", "-q", "-ee", "-n", "-GPSLatitude", "-GPSLongitude", movie]
            for cold in ([False, True] if can_drop else [False]):
                ours, load, exif, read = [], [], [], []
                for _ in range(RUNS):
                    if cold:
                        drop_caches()
                    seconds, alone, rchar, _ = probe(movie, kind, SECONDS)
                    ours.append(seconds)
                    load.append(alone)
                    read.append(rchar)
                    if cold:
                        drop_caches()
                    exif.append(timed(exiftool)[0])
                o, e = statistics.median(ours), statistics.median(exif)
                print(f"{'cold' if cold else 'warm'}: {kind}, {size / 2**30:.2f} GiB, {SECONDS} fixes: rovana "
                      f"{o * 1000:.1f} ms (its load alone {statistics.median(load) * 1000:.1f} ms), exiftool -ee "
                      f"{e * 1000:.1f} ms, ratio 1/{e / o:.0f}; read "
                      f"{statistics.median(read) / size * 100:.4f}% of the file")
            os.remove(movie)

        movie = os.path.join(tmp, "FILE0002.MP4")
        blocks = novatek_mdat_movie(movie)
        size = os.path.getsize(movie)
        for cold in ([False, True] if can_drop else [False]):
            ours, cats, peak = [], [], []
            for _ in range(RUNS):
                if cold:
                    drop_caches()
                seconds, _, _, maxrss = probe(movie, "freeGPS, no index", blocks)
                ours.append(seconds)
                peak.append(maxrss)
                if cold:
                    drop_caches()
                cats.append(timed(["sh", "-c", 'cat "$1" > /dev/null', "sh", movie])[0])
            o, c = statistics.median(ours), statistics.median(cats)
            print(f"{'cold' if cold else 'warm'}: freeGPS inside mdat, {size / 2**20:.0f} MiB, {blocks} blocks: "
                  f"load {o:.3f} s, cat {c:.3f} s, ratio {o / c:.2f}; load's peak memory {max(peak) / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
