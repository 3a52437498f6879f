// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/gps/Mp4Fixture.h"

#include <string>
#include <vector>

// Movies with the GPS blocks of Novatek cameras that keep no list of them, of Vantrue, 70mai
// and BlackVue, built over the ffmpeg base movie from the same true fixes as the others.
namespace fixture {

// A `free` box holding one Novatek record: the mark "freeGPS " 8 bytes in, the record
// length (0x4C long, 0x2C short), the fields where that layout has them. Status 'V' for a
// void record.
std::string NovatekFreeBox(const TruthFix& fix, std::uint32_t recordLength, char status = 'A');
// The same box in Vantrue's layout: zeroed fields and the RMC sentence 100 bytes after the mark.
std::string VantrueFreeBox(const TruthFix& fix, bool badChecksum = false);
// The RMC sentence of a fix, with its checksum.
std::string RmcOf(const TruthFix& fix);

// The boxes after moov at the top level, or inside one mdat with `gap` bytes of stand-in
// video before each.
std::string TopLevelBlocksMovie(const std::vector<std::string>& boxes);
std::string BlocksInMdatMovie(const std::vector<std::string>& boxes, std::size_t gap);
// The boxes after moov, listed by a `gps ` box in moov as Novatek's cameras list theirs.
std::string ListedBlocksMovie(const std::vector<std::string>& boxes);

// One 70mai block of blockSize bytes (at least 41), its own size field wrong on purpose.
std::string SeventyMaiBlock(const TruthFix& fix, std::size_t blockSize, char status = 'A');
// A movie whose moov lists 70mai blocks in a `gps ` box.
std::string SeventyMaiMovie(const std::vector<TruthFix>& fixes, std::size_t blockSize,
                            const std::vector<int>& voidIndexes = {});

// One 36-byte 70mai Pro record; fix 0 for a record without one.
std::string SeventyMaiProRecord(const TruthFix& fix, std::uint32_t sequence, std::uint32_t fixFlag = 1);
// A movie with a top-level `GPS ` box of records after moov.
std::string SeventyMaiProMovie(const std::vector<TruthFix>& fixes, const std::vector<int>& voidIndexes = {});

// A movie with BlackVue's `gps ` box of "[ms]$..." lines inside a top-level `free` box; the
// sentences of the fixes at badIndexes have a wrong checksum.
std::string BlackVueMovie(const std::vector<TruthFix>& fixes, const std::vector<int>& badIndexes = {});

} // namespace fixture
