// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a GPX file.
#include "fuzz/FuzzTrackCheck.h"
#include "gps/sidecar/GpxFile.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GpxTrack gpx = ReadGpx(text);
    // An error has its line; a well-formed file has none.
    if (gpx.error.empty() != (gpx.errorLine == 0))
        std::abort();
    for (const std::vector<GpsFix>& segment : gpx.segments)
        if (segment.empty())
            std::abort();
    CheckFixes(JoinSegments(std::move(gpx)));
    const double t = ParseIsoTime(text.substr(0, 40));
    if (!std::isnan(t) && !std::isfinite(t))
        std::abort();
    return 0;
}
