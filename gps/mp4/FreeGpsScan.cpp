// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/FreeGpsScan.h"

#include "gps/mp4/FreeGps.h"
#include "gps/mp4/NovatekRecord.h"
#include "mp4/Bytes.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kMark = "freeGPS ";

// The record length (the layout) of a record that parsed, for the first one only.
void NoteLength(std::string_view fromMark, std::uint32_t* recordLength, bool first) {
    if (recordLength && first)
        *recordLength = U32Le(fromMark.data() + 8);
}

// The record of a top-level `free` box, when it holds one.
std::optional<GpsFix> RecordOfFreeBox(const CByteSource& bytes, const Mp4Box& box,
                                      std::uint32_t* recordLength, bool first) {
    const std::uint64_t want = std::min<std::uint64_t>(box.size, 8 + kNovatekRecordBytes);
    const std::string head = bytes.ReadString(box.offset, std::size_t(want));
    const std::string_view b(head);
    for (std::size_t mark : {std::size_t(8), std::size_t(4)}) {
        if (b.size() < mark + kMark.size() || b.substr(mark, kMark.size()) != kMark)
            continue;
        if (std::optional<GpsFix> fix = ParseNovatekRecord(b.substr(mark))) {
            NoteLength(b.substr(mark), recordLength, first);
            return fix;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<GpsFix> ScanFreeGps(const CByteSource& bytes, std::uint64_t begin, std::uint64_t end,
                                std::uint32_t* recordLength) {
    std::vector<GpsFix> fixes;
    end = std::min(end, bytes.Size());
    std::string chunk;
    // The chunk's first byte lies at `at`; a mark cut by its end is found again in the next,
    // which begins with the last bytes of this one.
    std::uint64_t at = begin;
    while (at < end && fixes.size() < kMaxFreeGpsBlocks) {
        if (fixes.empty() && at - begin >= kFreeGpsProbeBytes)
            break; // no camera leaves this much video before its first record
        const std::size_t n = std::size_t(std::min<std::uint64_t>(kFreeGpsScanChunk, end - at));
        chunk.resize(n);
        if (!bytes.ReadAt(at, chunk.data(), n))
            break;
        // The disk fetches the pieces ahead while this one is searched; before the first
        // record, none past where the scan would give up.
        const std::uint64_t next = at + n;
        const std::uint64_t giveUp = begin + kFreeGpsProbeBytes;
        std::uint64_t ahead = kFreeGpsScanAhead;
        if (fixes.empty())
            ahead = next < giveUp ? std::min(ahead, giveUp - next) : 0;
        if (next < end && ahead > 0)
            bytes.Prefetch(next, std::size_t(ahead));
        const std::string_view view(chunk);
        for (std::size_t hit = view.find(kMark); hit != std::string_view::npos;
             hit = view.find(kMark, hit + 1)) {
            const std::uint64_t mark = at + hit;
            std::string_view record = view.substr(hit, kNovatekRecordBytes);
            std::string tail;
            if (record.size() < kNovatekRecordBytes && mark + record.size() < end) {
                tail = bytes.ReadString(
                    mark, std::size_t(std::min<std::uint64_t>(kNovatekRecordBytes, end - mark)));
                record = tail;
            }
            if (std::optional<GpsFix> fix = ParseNovatekRecord(record)) {
                NoteLength(record, recordLength, fixes.empty());
                fixes.push_back(*fix);
                if (fixes.size() == kMaxFreeGpsBlocks)
                    break;
            }
        }
        if (at + n >= end)
            break;
        at += n - (kMark.size() - 1);
    }
    return fixes;
}

std::vector<GpsFix> ReadUnindexedFreeGps(const CByteSource& bytes, std::uint32_t* recordLength) {
    std::vector<GpsFix> fixes;
    std::vector<Mp4Box> mdats;
    ForEachBox(bytes, 0, bytes.Size(), [&](const Mp4Box& box) {
        if (box.type == FourCc("free") && box.size >= 8 + 12) {
            if (std::optional<GpsFix> fix = RecordOfFreeBox(bytes, box, recordLength, fixes.empty()))
                fixes.push_back(*fix);
        } else if (box.type == FourCc("mdat")) {
            mdats.push_back(box);
        }
        return fixes.size() < kMaxFreeGpsBlocks;
    });
    if (!fixes.empty())
        return fixes;
    for (const Mp4Box& mdat : mdats) {
        std::vector<GpsFix> found =
            ScanFreeGps(bytes, mdat.PayloadOffset(), mdat.End(), fixes.empty() ? recordLength : nullptr);
        fixes.insert(fixes.end(), found.begin(), found.end());
        if (fixes.size() >= kMaxFreeGpsBlocks)
            break;
    }
    return fixes;
}
