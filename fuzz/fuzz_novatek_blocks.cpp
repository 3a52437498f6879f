// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as one Novatek record from its mark on, as one listed block, and as a
// movie whose boxes and mdat are scanned for records.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/mp4/FreeGps.h"
#include "gps/mp4/FreeGpsScan.h"
#include "gps/mp4/NovatekRecord.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<GpsFix> fixes;
    for (auto parse : {ParseNovatekRecord, ParseListedBlock})
        if (std::optional<GpsFix> fix = parse(bytes))
            fixes.push_back(*fix);
    CheckFixes(fixes);
    const CMemoryBytes movie(bytes);
    CheckFixes(ReadUnindexedFreeGps(movie));
    CheckFixes(ScanFreeGps(movie, 0, movie.Size()));
    return 0;
}
