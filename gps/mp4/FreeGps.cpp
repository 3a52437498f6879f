// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/FreeGps.h"

#include "gps/mp4/GpsBoxIndex.h"
#include "gps/mp4/NovatekRecord.h"
#include "mp4/Bytes.h"

#include <algorithm>
#include <string>

namespace {

// What is read of a listed block: the classic block, or any record from its mark 8 bytes in.
constexpr std::size_t kListedBlockBytes = std::max(kFreeGpsMinBlock, 8 + kNovatekRecordBytes);
// The smallest block a list may name: a short record, its mark 8 bytes in.
constexpr std::size_t kSmallestListedBlock = 8 + 12 + kNovatekShortLength;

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
    return ParseNovatekFields(b.data() + 48);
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
