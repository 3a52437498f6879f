// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/TrackFixes.h"
#include "mp4/BoxWalker.h"

#include <vector>

// Novatek records that no `gps ` index in moov lists: each lies in a `free` box, its mark
// "freeGPS " 8 bytes into the box (or 4, the box's own type beginning it). Some cameras
// write these boxes between the movie's top-level boxes, others inside mdat among the
// video, where only a scan finds them.

// A scan of mdat gives up when this much of it holds no record: a camera writes one every
// second from the start (this is over two seconds of the fastest cameras' video), and a
// movie without any is not read on to its end.
inline constexpr std::uint64_t kFreeGpsProbeBytes = std::uint64_t(32) << 20;
// The scan reads mdat in pieces of this size, never the whole of it at once.
inline constexpr std::size_t kFreeGpsScanChunk = std::size_t(4) << 20;
// ... and asks the system to fetch this much beyond the piece it searches.
inline constexpr std::size_t kFreeGpsScanAhead = std::size_t(16) << 20;

// The records of the top-level `free` boxes, in file order; when those give none, the
// records found by scanning each mdat. Void records give fixes without a place. When
// given, recordLength gets the record length (the layout) of the first record read.
std::vector<GpsFix> ReadUnindexedFreeGps(const CByteSource& bytes, std::uint32_t* recordLength = nullptr);

// The scan alone over [begin, end): every record whose mark lies there, in file order.
std::vector<GpsFix> ScanFreeGps(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                                std::uint32_t* recordLength = nullptr);
