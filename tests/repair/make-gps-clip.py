#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes a camera-like movie with GPS blocks in its media data, as Novatek cameras write them.

make-gps-clip.py IN OUT [EVERY]: copies the movie IN (its index after its media data, as
ffmpeg writes it) to OUT with a 4 KB "free" box whose payload begins "GPS " before every
EVERY-th chunk (default 8), and a 'gps ' box right after mvhd listing each block's
(offset, size). Chunk offsets are moved to match. Each block holds one fix in the classic
layout: time and date as little-endian u32s at 48, 'A' 'N' 'E' at 72, then latitude and
longitude (DDDmm.mmmm), speed in knots and course as little-endian float32s.
"""
import struct
import sys

BLOCK = 4096


def boxes(data, start, end):
    pos = start
    while pos + 8 <= end:
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[pos + 8:pos + 16])[0]
            header = 16
        elif size == 0:
            size = end - pos
        yield kind, pos, header, size
        pos += size


def find_all(data, start, end, kind, path=()):
    containers = {b"moov", b"trak", b"mdia", b"minf", b"stbl"}
    for k, pos, header, size in boxes(data, start, end):
        if k == kind:
            yield pos, header, size
        if k in containers:
            yield from find_all(data, pos + header, pos + size, kind)


def gps_block(n):
    body = bytearray(BLOCK)
    struct.pack_into(">I4s4s", body, 0, BLOCK, b"free", b"GPS ")
    second = n % 60
    struct.pack_into("<6I", body, 48, 10, 20, second, 2024, 5, 17)
    body[72:76] = b"ANE\0"
    latitude = 2232.0 + n * 0.01      # 22 deg 32.0 min N, moving north
    longitude = 11403.0 + n * 0.01    # 114 deg 03.0 min E
    struct.pack_into("<4f", body, 76, latitude, longitude, 20.0 + n, 90.0)
    return bytes(body)


def main():
    source, target = sys.argv[1], sys.argv[2]
    every = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    data = bytearray(open(source, "rb").read())
    top = {k: (pos, header, size) for k, pos, header, size in boxes(data, 0, len(data))}
    mdat_pos, mdat_header, mdat_size = top[b"mdat"]
    moov_pos, moov_header, moov_size = top[b"moov"]
    assert moov_pos > mdat_pos, "the index must follow the data"
    tables = []  # (position of the entry, wide)
    for kind, wide in ((b"stco", False), (b"co64", True)):
        for pos, header, size in find_all(data, moov_pos + moov_header, moov_pos + moov_size, kind):
            count = struct.unpack(">I", data[pos + 12:pos + 16])[0]
            step = 8 if wide else 4
            tables += [(pos + 16 + i * step, wide) for i in range(count)]
    offsets = sorted({struct.unpack(">Q" if w else ">I", data[p:p + (8 if w else 4)])[0] for p, w in tables})
    before = set(offsets[::every])
    # the new media data: a block before each chosen chunk
    out = bytearray()
    moved = {}
    blocks = []
    cursor = mdat_pos + mdat_header
    base = mdat_pos + mdat_header
    for n, offset in enumerate(offsets):
        out += data[cursor:offset]
        if offset in before:
            blocks.append((base + len(out), BLOCK))
            out += gps_block(len(blocks) - 1)
        moved[offset] = base + len(out)
        cursor = offset
    out += data[cursor:mdat_pos + mdat_size]
    for p, w in tables:
        old = struct.unpack(">Q" if w else ">I", data[p:p + (8 if w else 4)])[0]
        struct.pack_into(">Q" if w else ">I", data, p, moved[old])
    mvhd = next(find_all(data, moov_pos + moov_header, moov_pos + moov_size, b"mvhd"))
    gps = struct.pack(">I4sII", 16 + 8 * len(blocks), b"gps ", 0x101, len(blocks))
    gps += b"".join(struct.pack(">II", o, s) for o, s in blocks)
    mvhd_end = mvhd[0] + mvhd[2]
    moov = data[moov_pos:mvhd_end] + gps + data[mvhd_end:moov_pos + moov_size]
    struct.pack_into(">I", moov, 0, len(moov))
    assert mdat_header == 8
    result = data[:mdat_pos] + struct.pack(">I4s", 8 + len(out), b"mdat") + out + moov
    open(target, "wb").write(result)


if __name__ == "__main__":
    main()
