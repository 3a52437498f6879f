// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Camera blocks that lie: lists counting past their end, offsets outside the file, boxes
// claiming gigabytes, records cut short, and a terabyte of video without a block. Each must
// give the sound fixes or none through the player's order of sources, read a bounded part
// of the file, and never crash or hang.
#include "gps/GpsSource.h"
#include "gps/mp4/FreeGpsScan.h"
#include "gps/mp4/SeventyMaiProBox.h"
#include "mp4/Bytes.h"
#include "tests/gps/CameraBlockFixture.h"
#include "tests/gps/ReadLimits.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

// ftyp with major brand isom, minor version 0x200 and three compatible brands.
const std::string kFtyp = Box("ftyp", "isom" + U32Be(0x200) + "isomiso2mp41");
// moov holds only a zeroed 96-byte mvhd and no list, so the blocks of the cases built on it lie
// outside moov.
const std::string kMoov = Box("moov", FullBox("mvhd", 0, std::string(96, '\0')));
constexpr std::size_t kBlock = 64;

// ftyp, moov with its mvhd and a 70mai list made for where the blocks land, then the blocks.
std::string SeventyMaiFile(std::size_t n, const std::function<std::string(std::uint32_t first)>& list) {
    const std::string moovHead = FullBox("mvhd", 0, std::string(96, '\0'));
    // list(0) is built only to measure the list, whose length the offset does not change; first is
    // then the offset just past moov where the first block lands: ftyp, the 8-byte moov header,
    // mvhd and the list.
    const std::uint32_t first = std::uint32_t(kFtyp.size() + 8 + moovHead.size() + list(0).size());
    std::string file = kFtyp + Box("moov", moovHead + list(first));
    for (const TruthFix& f : SampleDrive(int(n)))
        file += SeventyMaiBlock(f, kBlock);
    return file;
}

// The count word is written apart from the pairs, so a list can claim more entries than it holds.
std::string List(std::uint32_t count, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
    std::string payload = U32Be(1) + U32Be(count);
    for (auto [offset, size] : pairs)
        payload += U32Be(offset) + U32Be(size);
    return Box("gps ", payload);
}

// Offsets step by kBlock from first, as the blocks lie, while the listed size may differ from the
// real one.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Pairs(std::uint32_t first, std::size_t n,
                                                           std::uint32_t size) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::size_t i = 0; i < n; ++i)
        pairs.push_back({std::uint32_t(first + i * kBlock), size});
    return pairs;
}

std::string ProRecords(int n) {
    std::string records;
    const auto drive = SampleDrive(n);
    for (int i = 0; i < n; ++i)
        records += SeventyMaiProRecord(drive[std::size_t(i)], std::uint32_t(i + 1));
    return records;
}

std::string BlackVueText(int n) {
    std::string text;
    for (const TruthFix& f : SampleDrive(n))
        text += "[" + std::to_string(std::int64_t(f.UnixSeconds()) * 1000) + "]" + NmeaOf({f});
    return text;
}

std::string NovatekBoxes(int n, std::uint32_t length = 0x4C) {
    std::string boxes;
    for (const TruthFix& f : SampleDrive(n))
        boxes += NovatekFreeBox(f, length);
    return boxes;
}

// One file and what reading it must give: the kind of source, the number of fixes and a ceiling on
// the bytes requested.
struct HostileCase {
    const char* name;
    std::function<std::string()> bytes;
    std::uint64_t claimedSize; // 0: the bytes' own size
    GpsSourceKind kind;        // kNone: no fix at all
    int fixes;
    std::uint64_t maxRead; // bytes the readers may ask for, all together
};

constexpr std::uint64_t kFew = 64 << 10;

std::vector<HostileCase> Cases() {
    const std::uint32_t n = 3;
    const auto mai = GpsSourceKind::kSeventyMai;
    const auto pro = GpsSourceKind::kSeventyMaiPro;
    const auto vue = GpsSourceKind::kBlackVue;
    const auto scan = GpsSourceKind::kFreeGpsScan;
    const auto none = GpsSourceKind::kNone;
    const std::uint64_t terabyte = std::uint64_t(1) << 40;
    // Most cases allow kFew bytes of reading. A 70mai listed size of 40 is one byte under a
    // block's fields, and a Pro box of 35 bytes is one byte under a record, so both give nothing;
    // boxes claiming 4 GB or 2^63 bytes still give the records actually present.
    return {
        {"70mai: sound",
         [=] { return SeventyMaiFile(n, [=](auto f) { return List(n, Pairs(f, n, kBlock)); }); }, 0, mai, 3,
         kFew},
        {"70mai: a count of 2^32 - 1 with three pairs",
         [=] { return SeventyMaiFile(n, [=](auto f) { return List(0xffffffff, Pairs(f, n, kBlock)); }); }, 0,
         mai, 3, kFew},
        {"70mai: listed sizes below a block's fix",
         [=] { return SeventyMaiFile(n, [=](auto f) { return List(n, Pairs(f, n, 40)); }); }, 0, none, 0,
         kFew},
        {"70mai: listed sizes of 4 GB, the blocks' own sizes lying too",
         [=] { return SeventyMaiFile(n, [=](auto f) { return List(n, Pairs(f, n, 0xffffffff)); }); }, 0, mai,
         3, kFew},
        {"70mai: pairs into ftyp, past the end, and looping back",
         [=] {
             // Six pairs: the first block twice, offset 0 inside ftyp, two offsets past the end,
             // then the second block; two fixes are expected, so the repeated block counts once
             // and the unlisted third block gives none.
             return SeventyMaiFile(n, [=](auto f) {
                 return List(6, {{f, kBlock},
                                 {f, kBlock},
                                 {0, kBlock},
                                 {0xfffffff0, kBlock},
                                 {0xffffffff, 0xffffffff},
                                 {f + kBlock, kBlock}});
             });
         },
         0, mai, 2, kFew},
        {"70mai: the last block cut short by the file's end",
         [=] {
             const std::string file = SeventyMaiFile(n, [=](auto f) { return List(n, Pairs(f, n, kBlock)); });
             // Keeps 40 bytes of the last block, one short of the 41 its fields need.
             return file.substr(0, file.size() - kBlock + 40);
         },
         0, mai, 2, kFew},
        {"70mai Pro: a GPS box claiming 4 GB, its records there",
         [] { return kFtyp + kMoov + U32Be(0xffffffff) + "GPS " + ProRecords(3); }, 0, pro, 3, kFew},
        {"70mai Pro: a 64-bit size of 2^63",
         [] { return kFtyp + kMoov + U32Be(1) + "GPS " + U64Be(std::uint64_t(1) << 63) + ProRecords(2); }, 0,
         pro, 2, kFew},
        {"70mai Pro: a part record", [] { return kFtyp + kMoov + Box("GPS ", ProRecords(1).substr(0, 35)); },
         0, none, 0, kFew},
        {"70mai Pro: a box of a terabyte, sparse",
         [] { return kFtyp + kMoov + U32Be(1) + "GPS " + U64Be(std::uint64_t(1) << 40) + ProRecords(2); },
         terabyte, none, 0, 2 * kFreeGpsProbeBytes},
        {"BlackVue: a gps box running past its free box and the file",
         [] {
             // The free box claims nearly 2^31 bytes and the gps box inside it nearly as many,
             // both far past the file's end; all three seconds of text must still come back.
             return kFtyp + kMoov + U32Be(0x7fffffff) + "free" + U32Be(0x7ffffff0) + "gps " + BlackVueText(3);
         },
         0, vue, 3, kFew},
        {"BlackVue: the text cut in a sentence",
         [] {
             const std::string text = BlackVueText(3);
             // The last second's RMC stops halfway, and its GGA is gone.
             return kFtyp + kMoov + Box("free", Box("gps ", text.substr(0, text.rfind("$GPRMC") + 30)));
         },
         0, vue, 2, kFew},
        {"BlackVue: text but no sentence",
         [] { return kFtyp + kMoov + Box("gps ", "[0]" + std::string(500, '$')); }, 0, none, 0, kFew},
        {"Novatek: top-level boxes, the last cut in its record",
         [] {
             const std::string boxes = NovatekBoxes(3);
             // Each box is 160 bytes, so dropping 100 leaves 52 payload bytes of the last one: its
             // fields from byte 44 stop after the hour and minute.
             return kFtyp + kMoov + boxes.substr(0, boxes.size() - 100);
         },
         0, scan, 2, kFew},
        {"Novatek: a record length past the box",
         [] {
             std::string box = NovatekFreeBox(SampleDrive(1)[0], 0x4C);
             // Offset 16 is the length word, after the 8-byte box header and the 8-byte mark; 0xE8
             // asks for a record longer than the 150 bytes kept.
             box.replace(16, 4, U32Le(0xE8));
             return kFtyp + kMoov + box.substr(0, 150);
         },
         0, none, 0, kFew},
        {"Novatek: a mark as the last bytes of mdat",
         [] { return kFtyp + kMoov + Box("mdat", std::string(1000, 'v') + "freeGPS " + U32Le(0x4C)); }, 0,
         none, 0, kFew},
        {"Novatek: a terabyte of video without a block, sparse",
         [] { return kFtyp + kMoov + U32Be(1) + "mdat" + U64Be((std::uint64_t(1) << 40) - 100); }, terabyte,
         none, 0, kFreeGpsProbeBytes + kFreeGpsScanChunk + kFew},
        {"Novatek: blocks a terabyte into the video, past where the scan gives up",
         [] {
             std::string file = kFtyp + kMoov + U32Be(1) + "mdat" + U64Be(std::uint64_t(1) << 40);
             // The two boxes follow kFreeGpsProbeBytes + kFreeGpsScanChunk bytes of video inside
             // the terabyte mdat, and no fix is expected.
             return file + std::string(kFreeGpsProbeBytes + kFreeGpsScanChunk, 'v') + NovatekBoxes(2);
         },
         terabyte, none, 0, kFreeGpsProbeBytes + kFreeGpsScanChunk + kFew},
        {"Novatek: 100,000 free boxes with marks of no layout",
         [] {
             // Each box is 20 bytes, a mark and a length word from 0 to 99999 that fits no layout.
             std::string boxes;
             for (int i = 0; i < 100000; ++i)
                 boxes += Box("free", "freeGPS " + U32Le(std::uint32_t(i)));
             return kFtyp + kMoov + boxes;
         },
         0, none, 0, 8 * std::uint64_t(kMaxBoxesPerLevel) * 32},
    };
}

} // namespace

// SparseBytes presents the bytes under the claimed size when one is given; CountingBytes sums in
// m_bytes every byte requested, which must stay within maxRead.
TEST(CameraBlockHostileTest, LyingBlocksGiveTheSoundFixesOrNoneAndReadLittle) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bytes();
        const SparseBytes source(bytes, c.claimedSize ? c.claimedSize : bytes.size());
        const CountingBytes counting(source);
        CGpsTrack track;
        EXPECT_EQ(ReadEmbeddedGps(counting, track), c.kind);
        EXPECT_EQ(track.count, c.fixes);
        EXPECT_LE(counting.m_bytes, c.maxRead);
    }
}

// Every prefix from 0 to 144 bytes yields only its whole 36-byte records: 35 gives 0, 71 gives 1,
// 72 gives 2.
TEST(CameraBlockHostileTest, A70maiProBoxOfAnyLengthGivesItsWholeRecords) {
    const std::string records = ProRecords(4);
    for (std::size_t size = 0; size <= records.size(); ++size)
        EXPECT_EQ(ParseSeventyMaiPro(std::string_view(records).substr(0, size)).size(), size / 36) << size;
}
