// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Movies whose GPS track lies: samples cut short, counts past the end, sizes of 4 GB,
// offsets past the file, GPMF structures that disagree with their TYPE. Each must give
// the fixes that are sound, or none, reading only a little of the file, and never crash.
#include "gps/TrackFixes.h"
#include "gps/mp4/Gpmf.h"
#include "gps/mp4/SsmdTrack.h"
#include "gps/mp4/ThinkwareText.h"
#include "gps/mp4/VueroidTrack.h"
#include "mp4/Bytes.h"
#include "tests/gps/ReadLimits.h"
#include "tests/gps/TrackFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

// The movie with bytes of its last box of the type (the GPS track's) replaced from `at`
// bytes into its payload.
std::string Patched(std::string movie, const char* type, std::size_t at, const std::string& bytes) {
    const std::size_t box = movie.rfind(type);
    // box + 4 skips the type code, so `at` counts from the payload's first byte; e.g. Patched(m,
    // "stsz", 4, allHuge) overwrites the common size and the count, and the movie keeps its
    // length.
    movie.replace(box + 4 + at, bytes.size(), bytes);
    return movie;
}

// The same in every GPMF item of the key, in every sample.
std::string PatchedItems(std::string movie, const char* key, std::size_t at, const std::string& bytes) {
    // item + 4 skips the four-character key, so the cases use at 1 for the structure size byte, at
    // 2 for the two-byte repeat count and at 4 for the first data byte; searching on from item + 4
    // finds each later item once.
    for (std::size_t item = movie.find(key); item != std::string::npos; item = movie.find(key, item + 4))
        movie.replace(item + 4 + at, bytes.size(), bytes);
    return movie;
}

// One sample per fix of SampleDrive(n), three by default.
std::vector<std::string> Samples(const std::function<std::string(const TruthFix&)>& one, int n = 3) {
    std::vector<std::string> samples;
    for (const TruthFix& f : SampleDrive(n))
        samples.push_back(one(f));
    return samples;
}

struct HostileCase {
    const char* name;
    std::string movie;
    int fixes; // the sound fixes it must give
};

std::vector<HostileCase> Cases() {
    auto ssmd = [](const TruthFix& f) { return SsmdSample(f); };
    auto vueroid = [](const TruthFix& f) {
        return VueroidSample(f, std::uint32_t(f.UnixSeconds()), 0, 0, 1);
    };
    auto thinkware = [](const TruthFix& f) { return ThinkwareSample("1;" + ThinkwareRmc(f) + ";2"); };
    auto gps9 = [](const TruthFix& f) { return Gps9Sample({f}); };
    auto glpi = [](const TruthFix& f) {
        const std::uint32_t boot = std::uint32_t(f.second * 1000);
        // boot is the fix's second in milliseconds, and the last argument is the fix's Unix
        // milliseconds minus boot, so adding the two gives back the fix's own time.
        return GlpiSample({f}, {boot}, 0, std::uint64_t(f.UnixSeconds() * 1000) - boot);
    };
    // Each movie holds one track with the handler and sample entry type named, one sample per fix;
    // the GPS9 and GLPI movies share both names and differ only in their samples.
    const std::string ssmdMovie = SampleTrackMovie("meta", "ssmd", Samples(ssmd));
    const std::string vueroidMovie = SampleTrackMovie("tvxt", "mp4s", Samples(vueroid));
    const std::string thinkwareMovie = SampleTrackMovie("sbtl", "tx3g", Samples(thinkware));
    const std::string gps9Movie = SampleTrackMovie("meta", "gpmd", Samples(gps9));
    const std::string glpiMovie = SampleTrackMovie("meta", "gpmd", Samples(glpi));
    auto cut = [](int bytes) {
        // cut(39) keeps only the first 39 bytes of each sample, a sample too short to give a fix.
        return [bytes](const TruthFix& f) { return SsmdSample(f).substr(0, std::size_t(bytes)); };
    };
    // stsz: version and flags, common size, count; stco: version and flags, count, offsets.
    const std::string allHuge = U32Be(0xffffffff) + U32Be(0xffffffff);
    // In stsz, payload offset 4 is the common size and 8 the count; in stco, 4 is the count and 8
    // the first chunk offset, so only the first chunk moves past the end and two of three fixes
    // remain, while counts that claim more than a table holds still give all three.
    std::vector<HostileCase> cases = {
        {"ssmd, sound", ssmdMovie, 3},
        {"ssmd, samples of 39 bytes", SampleTrackMovie("meta", "ssmd", Samples(cut(39))), 0},
        {"ssmd, 2^32 samples of 4 GB", Patched(ssmdMovie, "stsz", 4, allHuge), 0},
        {"ssmd, a count past the sizes it holds", Patched(ssmdMovie, "stsz", 8, U32Be(0xffffffff)), 3},
        {"ssmd, chunks past the end of the file", Patched(ssmdMovie, "stco", 8, U32Be(0xfffffff0)), 2},
        {"ssmd, a chunk count past the end", Patched(ssmdMovie, "stco", 4, U32Be(0x7fffffff)), 3},
        {"ssmd, a sample description count of 0", Patched(ssmdMovie, "stsd", 4, fixture::U32Be(0u)), 0},
        {"ssmd, a track cut off inside stbl", ssmdMovie.substr(0, ssmdMovie.rfind("stsz") - 4), 0},
        {"Vueroid, sound", vueroidMovie, 3},
        {"Vueroid, 2^32 samples of 4 GB", Patched(vueroidMovie, "stsz", 4, allHuge), 0},
        {"Vueroid, samples of 71 bytes", SampleTrackMovie("tvxt", "mp4s", Samples([&](const TruthFix& f) {
                                                              return vueroid(f).substr(0, 71);
                                                          })),
         0},
        {"Vueroid, hemispheres that are neither 0 nor 1",
         SampleTrackMovie("tvxt", "mp4s", Samples([&](const TruthFix& f) {
                              std::string s = vueroid(f);
                              // Byte 52, where the case name says a 0 or 1 hemisphere value
                              // belongs, becomes the letter 'N'.
                              s[52] = 'N';
                              return s;
                          })),
         0},
        {"Thinkware, sound", thinkwareMovie, 3},
        {"Thinkware, 2^32 samples of 4 GB", Patched(thinkwareMovie, "stsz", 4, allHuge), 0},
        {"Thinkware, a text length past the sample",
         SampleTrackMovie("sbtl", "tx3g", Samples([&](const TruthFix& f) {
                              std::string s = thinkware(f);
                              // The first two bytes, the text length, now claim 65535 bytes; all
                              // three fixes are still expected.
                              return s.replace(0, 2, U16Be(0xffff));
                          })),
         3},
        {"Thinkware, samples of one byte", SampleTrackMovie("sbtl", "tx3g", {"\x01", "", "\x7f"}), 0},
        {"GPS9, sound", gps9Movie, 3},
        {"GPS9, a structure one byte short of its TYPE", PatchedItems(gps9Movie, "GPS9", 1, U8(31)), 0},
        {"GPS9, a repeat count past its stream", PatchedItems(gps9Movie, "GPS9", 2, U16Be(0xffff)), 0},
        {"GPS9, a TYPE of other fields", PatchedItems(gps9Movie, "TYPE", 4, "lllllllLL"), 0},
        {"GPS9, a scale of zero", PatchedItems(gps9Movie, "SCAL", 4, fixture::U32Be(0u)), 0},
        {"GLPI, sound", glpiMovie, 3},
        {"GLPI, a SYST of two small numbers", PatchedItems(glpiMovie, "SYST", 4, U64Be(5) + U64Be(7)), 3},
        {"GLPI, a SYST cut to 8 bytes", PatchedItems(glpiMovie, "SYST", 1, U8(8)), 3},
        {"GLPI, a structure of 0 bytes", PatchedItems(glpiMovie, "GLPI", 1, U8(0)), 0},
        {"GLPI, 2^32 samples of 4 GB", Patched(glpiMovie, "stsz", 4, allHuge), 0},
    };
    return cases;
}

} // namespace

TEST(HostileTrackTest, LyingTracksGiveTheSoundFixesOrNoneAndReadLittle) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const CMemoryBytes memory(c.movie);
        const CountingBytes counting(memory);
        std::vector<GpsFix> fixes;
        if (const auto moov = FindBox(counting, 0, counting.Size(), FourCc("moov"))) {
            // Every reader sees every movie, so each must give nothing from a track that is not
            // its own, or the count would exceed the sound fixes.
            for (auto read : {ReadSsmd, ReadThinkware, ReadVueroid}) {
                const auto some = read(counting, *moov);
                fixes.insert(fixes.end(), some.begin(), some.end());
            }
            const auto gpmf = ReadGpmf(counting, *moov);
            fixes.insert(fixes.end(), gpmf.begin(), gpmf.end());
        }
        CGpsTrack track;
        FillTrackFromFixes(track, fixes);
        EXPECT_EQ(track.count, c.fixes);
        // The boxes and the samples once each, never the movie again and again.
        EXPECT_LE(counting.m_bytes, c.movie.size());
    }
}
