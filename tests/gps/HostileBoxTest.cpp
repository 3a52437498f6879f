// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Movies whose boxes lie: sizes past the end of the file, 64-bit sizes, counts of 2^32,
// offsets that loop or point into other boxes. Each must give the fixes that are sound, or
// none, reading only a little of the file, and never crash or hang.
#include "gps/GpsSource.h"
#include "gps/TrackFixes.h"
#include "gps/mp4/FreeGps.h"
#include "gps/mp4/Gpmf.h"
#include "gps/mp4/Gps0Track.h"
#include "mp4/Bytes.h"
#include "tests/gps/Mp4Fixture.h"
#include "tests/gps/ReadLimits.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace fixture;

namespace {

// Its size, kFtyp.size(), is also moov's offset in every file built here, which is why SetU32 at
// kFtyp.size() rewrites moov's own size field.
const std::string kFtyp = Box("ftyp", "isom" + U32Be(0x200) + "isomiso2mp41");
const std::string kMvhd = FullBox("mvhd", 0, std::string(96, '\0'));

// The payload is 8 bytes plus 8 per pair whatever `count` says, so the count and the pairs present
// can disagree on purpose; the box's length depends only on how many pairs there are, not on their
// values.
std::string GpsList(std::uint32_t count, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
    std::string payload = U32Be(0x101) + U32Be(count);
    for (auto [offset, size] : pairs)
        payload += U32Be(offset) + U32Be(size);
    return Box("gps ", payload);
}

// ftyp, moov (mvhd + gps list built for where the blocks land), then the blocks.
std::string FreeGpsFile(std::size_t fixes, std::size_t blockSize,
                        const std::function<std::string(std::uint32_t firstBlock)>& list) {
    // list(0) is called only to measure it: the list's length depends on the pair count alone, so
    // its size with a dummy first offset equals its size with the real one, and moov's size (8
    // header bytes, mvhd, list) then gives where the first block lands.
    const std::size_t moovSize = 8 + kMvhd.size() + list(0).size();
    const std::uint32_t first = std::uint32_t(kFtyp.size() + moovSize);
    // The second call builds the real list, its offsets pointing at the blocks appended right
    // after moov, one block of blockSize bytes per fix.
    std::string file = kFtyp + Box("moov", kMvhd + list(first));
    for (const TruthFix& f : SampleDrive(int(fixes)))
        file += FreeGpsBlock(f, blockSize);
    return file;
}

// Offsets step by `size` from `first`, e.g. first 200 and size 128 give (200,128), (328,128),
// (456,128); the sum is taken in size_t and then cut to 32 bits.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Pairs(std::uint32_t first, std::size_t n,
                                                           std::uint32_t size) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::size_t i = 0; i < n; ++i)
        pairs.push_back({std::uint32_t(first + i * size), size});
    return pairs;
}

// Overwrites four bytes in place with a big-endian value; the string keeps its length, so nothing
// after `at` moves.
std::string SetU32(std::string s, std::size_t at, std::uint32_t v) {
    s.replace(at, 4, U32Be(v));
    return s;
}

// One lying file, built lazily so each case's bytes exist only while it runs, with the fix count
// the track must end with.
struct HostileCase {
    const char* name;
    std::function<std::string()> bytes;
    std::uint64_t claimedSize; // 0: the bytes' own size
    int fixes;                 // the sound fixes it must give
};

std::vector<HostileCase> Cases() {
    const std::uint32_t kBlock = 128;
    // Three pairs and a count of three that agree; most cases start from this list and lie
    // elsewhere.
    auto good = [=](std::uint32_t first) { return GpsList(3, Pairs(first, 3, kBlock)); };
    return {
        {"sound", [=] { return FreeGpsFile(3, kBlock, good); }, 0, 3},
        {"a count of 2^32 - 1 with three pairs",
         [=] {
             // The count claims about four billion pairs while only three follow; three fixes are
             // expected, so the count must not drive reading past the pairs present.
             return FreeGpsFile(3, kBlock,
                                [=](std::uint32_t f) { return GpsList(0xffffffff, Pairs(f, 3, kBlock)); });
         },
         0, 3},
        {"moov's size past the end of the file",
         [=] { return SetU32(FreeGpsFile(3, kBlock, good), kFtyp.size(), 0x7fffffff); }, 0, 3},
        {"moov with a 64-bit size of 2^63",
         [=] {
             const std::string file = FreeGpsFile(3, kBlock, good);
             // Same payload, a 16-byte header: the blocks move 8 bytes on.
             const std::size_t moovSize = 8 + kMvhd.size() + good(0).size();
             // The 64-bit header form: a size field of 1, the type, then a 64-bit size of 2^63,
             // far beyond any file.
             const std::string moov = U32Be(1) + "moov" + U64Be(std::uint64_t(1) << 63) + kMvhd +
                                      good(std::uint32_t(kFtyp.size() + moovSize + 8));
             // The blocks of the 8-byte-header file are appended unchanged; they now sit 8 bytes
             // later, which the list built above already allows for.
             return kFtyp + moov + file.substr(kFtyp.size() + moovSize);
         },
         0, 3},
        {"a 1 TB movie, sparse, its blocks at the end",
         [=] {
             // The trailing mdat has a 64-bit size of 2^40 and no payload; with claimedSize the
             // source reports 2^40 bytes, so the mdat seems to fill the file while those bytes are
             // never stored.
             return FreeGpsFile(2, kBlock, [=](std::uint32_t f) { return GpsList(2, Pairs(f, 2, kBlock)); }) +
                    U32Be(1) + "mdat" + U64Be(std::uint64_t(1) << 40);
         },
         std::uint64_t(1) << 40, 2},
        {"pairs that loop back to the same block",
         [=] {
             return FreeGpsFile(3, kBlock, [=](std::uint32_t f) {
                 // Six pairs name only three distinct blocks, and three fixes are expected, not
                 // six.
                 return GpsList(6, {{f, kBlock},
                                    {f, kBlock},
                                    {f + kBlock, kBlock},
                                    {f, kBlock},
                                    {f + kBlock, kBlock},
                                    {f + 2 * kBlock, kBlock}});
             });
         },
         0, 3},
        {"pairs into moov, ftyp and past the end",
         [=] {
             return FreeGpsFile(3, kBlock, [=](std::uint32_t) {
                 // No pair reaches a block: offset 0 is ftyp, kFtyp.size() is moov's header, and
                 // the last two lie past the file, the last one also with a size that overflows 32
                 // bits when added to its offset.
                 return GpsList(4, {{0, kBlock},
                                    {std::uint32_t(kFtyp.size()), kBlock},
                                    {0xfffffff0, kBlock},
                                    {0xffffffff, 0xffffffff}});
             });
         },
         0, 0},
        {"block sizes below the smallest block",
         [=] { return FreeGpsFile(3, kBlock, [=](std::uint32_t f) { return GpsList(3, Pairs(f, 3, 91)); }); },
         0, 0},
        {"a box of size 4 before moov",
         [=] { return kFtyp + U32Be(4) + "free" + FreeGpsFile(3, kBlock, good); }, 0, 0},
        {"a gps box whose size runs past moov",
         [=] {
             std::string file = FreeGpsFile(3, kBlock, good);
             // The offset skips ftyp, moov's 8-byte header and mvhd, landing on the gps box's size
             // field, which now claims 0x40000000 bytes inside a much smaller moov; all three
             // fixes are still expected.
             return SetU32(file, kFtyp.size() + 8 + kMvhd.size(), 0x40000000);
         },
         0, 3},
        {"100,000 empty boxes before moov",
         [=] {
             std::string boxes;
             // Each free box has an empty payload, so 100,000 of them push moov past where the
             // per-level box limit stops a walk; no fix is expected because moov is never reached.
             for (int i = 0; i < 100000; ++i)
                 boxes += Box("free", "");
             return kFtyp + boxes + Box("moov", kMvhd);
         },
         0, 0},
        {"a gps0 atom claiming 4 GB, its one record there",
         [] { return kFtyp + U32Be(0xffffffff) + "gps0" + Gps0Record(SampleDrive(1)[0]); }, 0, 1},
        {"a gps0 atom of a part record",
         [] { return kFtyp + Box("gps0", Gps0Record(SampleDrive(1)[0]).substr(0, 31)); }, 0, 0},
        {"empty", [] { return std::string(); }, 0, 0},
        {"a moov of zero size (to the end)",
         [=] { return SetU32(FreeGpsFile(3, kBlock, good), kFtyp.size(), 0); }, 0, 3},
    };
}

} // namespace

TEST(HostileBoxTest, LyingBoxesGiveTheSoundFixesOrNoneAndReadLittle) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bytes();
        const CMemoryBytes memory(bytes);
        // The sparse source is built for every case but chosen only when claimedSize is nonzero;
        // then it reports the claimed size instead of the bytes' own.
        const SparseBytes sparse(bytes, c.claimedSize ? c.claimedSize : bytes.size());
        // The cast gives both branches of the conditional the common type CByteSource.
        const CByteSource& source = c.claimedSize ? static_cast<const CByteSource&>(sparse) : memory;
        // Every read by the three readers goes through this wrapper, so m_bytes and m_reads total
        // all of them.
        const CountingBytes counting(source);
        std::vector<GpsFix> fixes;
        // Only the first top-level moov is searched; the gps0 reader below scans the whole source
        // whether or not one is found.
        if (const auto moov = FindBox(counting, 0, counting.Size(), FourCc("moov"))) {
            fixes = ReadFreeGps(counting, *moov);
            const auto gpmf = ReadGpmf(counting, *moov);
            fixes.insert(fixes.end(), gpmf.begin(), gpmf.end());
        }
        const auto gps0 = ReadGps0(counting);
        fixes.insert(fixes.end(), gps0.begin(), gps0.end());
        CGpsTrack track;
        // Fixes from all readers are merged first, so the count checked is the track's after
        // FillTrackFromFixes has taken them all.
        FillTrackFromFixes(track, fixes);
        EXPECT_EQ(track.count, c.fixes);
        // A handful of boxes and blocks, never the movie: the 100,000 boxes stop at 4096
        // in each of the two walks of the top level.
        EXPECT_LE(counting.m_bytes, 2u * kMaxBoxesPerLevel * 16 + 4096);
        // At most 16 bytes, the largest box header (32-bit size, type, 64-bit size), per box in
        // each of two walks, and one read per box in each, plus a small allowance for payloads and
        // blocks.
        EXPECT_LE(counting.m_reads, 2u * kMaxBoxesPerLevel + 64);
    }
}

TEST(HostileBoxTest, LyingSampleTablesAndGpmfItemsGiveNoFixAndNoCrash) {
    const TruthFix fix = SampleDrive(1)[0];
    const std::string sample = GpmfSample(fix);
    struct Case {
        const char* name;
        std::string sample;
        std::size_t fixes;
    };
    std::string deep = sample;
    for (int i = 0; i < 200; ++i)
        deep = "DEVC" + std::string(1, '\0') + U8(1) + U16Be(unsigned(deep.size())) + deep;
    std::string longItem = sample;
    longItem.replace(6, 2, U16Be(0xffff)); // DEVC claims 65535 bytes
    std::string noScale = sample;
    noScale.replace(noScale.find("SCAL") + 8, 20, std::string(20, '\0')); // divide by zero
    const std::vector<Case> cases = {
        {"sound", sample, 1},
        {"nested 200 deep", deep, 0},
        {"an item longer than its container", longItem, 0},
        {"a scale of zero", noScale, 0},
        {"cut short", sample.substr(0, sample.size() - 7), 0},
        {"no fix", GpmfSample(fix, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sample is parsed directly, without any movie around it.
        EXPECT_EQ(ParseGpmfSample(c.sample).size(), c.fixes);
    }

    // A whole movie whose sample table claims 2^32 samples of 4 GB each.
    std::string movie = GpmfMovie(SampleDrive(3));
    // rfind takes the last "stsz"; +8 skips its type and the version and flags, so the eight bytes
    // replaced are the common sample size and the sample count.
    const std::size_t stsz = movie.rfind("stsz");
    movie.replace(stsz + 8, 8, U32Be(0xffffffff) + U32Be(0xffffffff));
    TempDir dir;
    CGpsTrack track;
    // The movie is loaded from a file, so the whole load path sees the lying table; no source is
    // expected.
    const GpsSource source = LoadEmbeddedGps(track, dir.Write("a.MP4", movie));
    EXPECT_EQ(source.kind, GpsSourceKind::kNone);

    // stsc runs that go backwards, and chunk offsets past the end of the file.
    for (const char* box : {"stsc", "stco"}) {
        std::string broken = GpmfMovie(SampleDrive(3));
        const std::size_t at = broken.rfind(box);
        // At +12, past the type, the version and flags and the entry count, the first eight bytes
        // of entries change: stsc's first run gets first chunk 1 and 0 samples per chunk, stco's
        // first two offsets become 3 and 0xfffffff0; `box` is a char pointer, so it is wrapped in
        // std::string to compare by text.
        broken.replace(at + 12, 8,
                       box == std::string("stsc") ? U32Be(1) + fixture::U32Be(0)
                                                  : U32Be(3) + U32Be(0xfffffff0));
        EXPECT_NO_THROW(LoadEmbeddedGps(track, dir.Write("b.MP4", broken)));
    }
}

TEST(HostileBoxTest, FoldersFifosAndMissingFilesGiveNoTrack) {
    TempDir dir;
    // A folder named like a movie.
    std::filesystem::create_directories(dir.path() / "folder.MP4");
    const std::string fifo = (dir.path() / "fifo.MP4").string();
    // Opening a FIFO for reading blocks until a writer opens it, so this path also checks that
    // loading does not wait on one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CGpsTrack track;
    for (const std::string& path :
         {(dir.path() / "folder.MP4").string(), fifo, (dir.path() / "none.MP4").string()}) {
        // One track serves all three paths and must stay empty after each.
        EXPECT_EQ(LoadMovieGps(track, path).kind, GpsSourceKind::kNone);
        EXPECT_TRUE(track.IsEmpty());
    }
}
