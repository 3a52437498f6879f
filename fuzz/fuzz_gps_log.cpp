// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a camera's GPS log: the reader and the page writer must neither
// crash nor read out of bounds, every record must come from its own line, and the
// hand-written number reading and writing (the page's "%f", rovana-gps's "%.17g") must
// agree with the C library.
#include "gps/GpsLog.h"
#include "gps/LogNumber.h"
#include "gps/TrackText.h"
#include "map/FixedNumber.h"
#include "map/MapPage.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

void CheckNumberAgainstStrtod(std::string_view text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string copy(text.substr(0, text.find('\0')));
    const double theirs = strtod_l(copy.c_str(), nullptr, c);
    const double mine = ParseLogNumber(copy);
    if (std::memcmp(&mine, &theirs, sizeof mine) != 0)
        std::abort();
}

void CheckFixedAgainstPrintf(const uint8_t* data, std::size_t size) {
    if (size < sizeof(double))
        return;
    double value;
    std::memcpy(&value, data, sizeof value);
    char mine[kFixedNumberMax];
    char theirs[kFixedNumberMax];
    const std::size_t length = FormatFixed6(value, mine);
    std::snprintf(theirs, sizeof theirs, "%f", value);
    if (std::string_view(mine, length) != theirs)
        std::abort();
}

void CheckTrackLineAgainstPrintf(const GpsRecord& r) {
    char mine[kTrackLineMax];
    char theirs[1024];
    const std::size_t length = FormatTrackLine(r, mine);
    std::snprintf(theirs, sizeof theirs, "%d\t%d\t%d\t%d\t%d\t%d\t%.17g\t%.17g\t%.17g\t%.17g\n", r.dateCode,
                  r.timeSeconds, r.readout, r.channel1, r.channel2, r.channel3, r.longitude, r.latitude,
                  r.angle2, r.angle1);
    if (length > kTrackLineMax || std::string_view(mine, length) != theirs)
        std::abort();
}

// The input's first bytes taken as a record, bit for bit: every double and integer there is.
void CheckRawRecordLine(const uint8_t* data, std::size_t size) {
    GpsRecord record{};
    std::memcpy(&record, data, std::min(size, sizeof record));
    CheckTrackLineAgainstPrintf(record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    CGpsTrack track;
    ParseGpsLog(track, text);
    for (int i = 0; i < track.count; ++i) {
        const GpsRecord& r = track.records[i];
        if (!std::isfinite(r.latitude) || !std::isfinite(r.longitude) || r.readout != 0 || r.angle1 != 0)
            std::abort();
    }
    for (int i = 0; i < track.count && i < 4; ++i)
        CheckTrackLineAgainstPrintf(track.records[i]);
    const std::string page = BuildMapPage(track);
    if (track.count > 0 && (page.size() < 1000 || page.substr(page.size() - 8) != "</html>\n"))
        std::abort();

    CheckNumberAgainstStrtod(text.substr(0, 64));
    CheckFixedAgainstPrintf(data, size);
    CheckRawRecordLine(data, size);
    return 0;
}
