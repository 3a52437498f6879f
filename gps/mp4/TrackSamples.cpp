// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/TrackSamples.h"

#include "gps/mp4/SampleTable.h"
#include "mp4/Bytes.h"

#include <algorithm>
#include <string>

void ForEachTrackSample(const CByteSource& bytes, const Mp4Box& stbl, std::size_t minBytes,
                        std::size_t readBytes, std::uint64_t budget,
                        const std::function<bool(std::string_view sample)>& visit) {
    for (const Mp4Sample& sample : ReadSampleTable(bytes, stbl)) {
        if (sample.size < minBytes)
            continue;
        // Only the first readBytes of a large sample are read, and only those count against the
        // budget.
        const std::size_t n = std::min<std::size_t>(sample.size, readBytes);
        if (n > budget)
            return;
        // Ordered so the subtraction cannot overflow; the whole sample, not only the n bytes read,
        // must lie inside the file.
        if (sample.offset > bytes.Size() || bytes.Size() - sample.offset < sample.size)
            continue;
        const std::string data = bytes.ReadString(sample.offset, n);
        // A short read is still charged, and its bytes are not passed to visit.
        budget -= n;
        if (data.size() == n && !visit(data))
            return;
    }
}
