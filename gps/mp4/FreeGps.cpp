// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/FreeGps.h"

#include "gps/mp4/GpsBoxIndex.h"
#include "gps/mp4/NovatekRecord.h"
#include "mp4/Bytes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// What is read of a listed block: the classic block, or any record from its mark 8 bytes in.
constexpr std::size_t kListedBlockBytes = std::max(kFreeGpsMinBlock, 8 + kNovatekRecordBytes);
// The smallest block a list may name: a short record, its mark 8 bytes in.
constexpr std::size_t kSmallestListedBlock = 8 + 12 + kNovatekShortLength;

constexpr double kKnotsToKmh = 1.852;

bool IsHemisphere(char c, char positive, char negative) {
    return c == positive || c == negative;
}

// Other makers write blocks that begin like the classic one but hold their fix elsewhere,
// obfuscated or as text. Each of these marks is certain to be absent from a classic block.
bool LooksLikeAnotherLayout(std::string_view b) {
    // XOR-obfuscated text (a fixed 8-byte signature at 18), and a variant whose header
    // length field reads 0xac.
    if (b.substr(18, 8) == std::string_view("\xaa\xaa\xf2\xe1\xf0\xee\x54\x54", 8) ||
        U32Le(b.data() + 12) == 0xac)
        return true;
    // Status and hemispheres at 40 or at 24 instead of 72.
    for (std::size_t at : {40u, 24u})
        if (b[at - 3] == 0 && b[at - 2] == 0 && b[at - 1] == 0 && b[at] == 'A' &&
            IsHemisphere(b[at + 1], 'N', 'S') && IsHemisphere(b[at + 2], 'E', 'W'))
            return true;
    return false;
}

} // namespace

std::optional<GpsFix> ParseListedBlock(std::string_view b) {
    if (b.size() >= kFreeGpsMinBlock && U32Be(b.data()) >= kFreeGpsMinBlock)
        if (std::optional<GpsFix> fix = ParseFreeGpsBlock(b.substr(0, kFreeGpsMinBlock)))
            return fix;
    // Other cameras list records of the short or Vantrue layout, their mark 4 bytes into the
    // block as in the classic one, or any layout with the mark 8 bytes in. A long record with
    // its mark 4 bytes in is the classic block: what that refused stays refused.
    for (std::size_t mark : {std::size_t(4), std::size_t(8)}) {
        if (b.size() < mark + 12 || b.substr(mark, 8) != "freeGPS ")
            continue;
        if (mark == 4 && U32Le(b.data() + mark + 8) == kNovatekLongLength)
            continue;
        if (std::optional<GpsFix> fix = ParseNovatekRecord(b.substr(mark)))
            return fix;
    }
    return std::nullopt;
}

std::optional<GpsFix> ParseFreeGpsBlock(std::string_view b) {
    if (b.size() < kFreeGpsMinBlock || b.substr(4, 8) != "freeGPS " || LooksLikeAnotherLayout(b))
        return std::nullopt;
    const char* p = b.data();
    const std::uint32_t hour = U32Le(p + 48), minute = U32Le(p + 52), second = U32Le(p + 56);
    std::uint32_t year = U32Le(p + 60);
    const std::uint32_t month = U32Le(p + 64), day = U32Le(p + 68);
    const char status = p[72], latRef = p[73], lonRef = p[74];
    if (hour > 23 || minute > 59 || second > 59 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    if (year < 100)
        year += 2000;
    else if (year < 2000 || year > 2199)
        return std::nullopt;
    if (status == 'V')
        return GpsFix{}; // the receiver had no fix at this second
    if (status != 'A' || !IsHemisphere(latRef, 'N', 'S') || !IsHemisphere(lonRef, 'E', 'W'))
        return std::nullopt;
    const float rawLat = F32Le(p + 76), rawLon = F32Le(p + 80);
    // One layout writes zeros here and its encrypted position further on: a classic block
    // on the equator itself cannot be told from it.
    if (!(rawLat > 0 && rawLat <= 9000 && rawLon >= 0 && rawLon <= 18000))
        return std::nullopt;
    GpsFix fix;
    fix.seconds = UtcSeconds(int(year), int(month), int(day), int(hour), int(minute), second);
    fix.dated = true;
    fix.latitude = DegreesFromDegreeMinutes(rawLat) * (latRef == 'S' ? -1 : 1);
    fix.longitude = DegreesFromDegreeMinutes(rawLon) * (lonRef == 'W' ? -1 : 1);
    const float knots = F32Le(p + 84), course = F32Le(p + 88);
    if (std::isfinite(knots) && knots >= 0)
        fix.speedKmh = double(knots) * kKnotsToKmh;
    if (std::isfinite(course) && course >= 0 && course <= 360)
        fix.courseDegrees = course;
    if (!std::isfinite(fix.latitude) || !std::isfinite(fix.longitude))
        return std::nullopt;
    return fix;
}

std::vector<GpsFix> ReadFreeGps(const CByteSource& bytes, const Mp4Box& moov) {
    std::vector<GpsFix> fixes;
    const std::optional<Mp4Box> list = FindChild(bytes, moov, FourCc("gps "));
    if (!list)
        return fixes;
    // Whatever the count claims, only the pairs that lie inside the box are read.
    const std::vector<GpsBlockRef> refs = ReadGpsBlockList(bytes, *list);
    fixes.reserve(refs.size());
    // The blocks lie scattered through the movie: asking for all of them first lets a disk
    // fetch them together, several times faster than one read waiting for the next.
    for (const GpsBlockRef& ref : refs)
        bytes.Prefetch(ref.offset, kFreeGpsMinBlock);
    std::string block;
    std::uint64_t previousOffset = 0;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const std::uint64_t offset = refs[i].offset;
        // The camera writes its blocks one after the other as it records: a pair pointing
        // back to or before an earlier block is a loop or a lie.
        if (offset <= previousOffset && i > 0)
            continue;
        // Enough of the block for any of Novatek's layouts, never past its end or the file's.
        const std::uint64_t want = std::min<std::uint64_t>(
            {refs[i].size, kListedBlockBytes, offset < bytes.Size() ? bytes.Size() - offset : 0});
        if (want < kSmallestListedBlock)
            continue;
        block = bytes.ReadString(offset, std::size_t(want));
        if (block.size() != want)
            continue;
        previousOffset = offset;
        if (std::optional<GpsFix> fix = ParseListedBlock(block))
            fixes.push_back(*fix);
    }
    return fixes;
}
