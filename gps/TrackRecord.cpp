// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/TrackRecord.h"

int SelectTrackRecord(std::int64_t positionMs, std::int64_t durationMs, int count) {
    if (count <= 0)
        return -1;
    if (durationMs <= 0 || positionMs <= 0)
        return 0;
    if (positionMs >= durationMs)
        return count - 1;
    // floor(p * count / d) exactly: in doubles (p / d) * count lands a hair below whole
    // numbers (29 / 100 * 100 is 28.999...), which would pick the record before.
    using Wide = unsigned __int128;
    return int(Wide(std::uint64_t(positionMs)) * Wide(unsigned(count)) / Wide(std::uint64_t(durationMs)));
}
