// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trip/ClipTimeline.h"

#include <algorithm>
#include <optional>

namespace {

constexpr double kDaySeconds = 86400;

// Days since 1970 of a record's date code, if it holds a date at all.
std::optional<std::int64_t> DayNumber(std::int32_t dateCode) {
    const std::int64_t year = dateCode >> 9;
    const unsigned month = unsigned(dateCode >> 5) & 15u, day = unsigned(dateCode) & 31u;
    if (year < 2000 || year > 9999 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    // Days from civil (proleptic Gregorian), with March as the first month of the year.
    const std::int64_t y = year - (month <= 2);
    const std::int64_t era = y / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

std::vector<double> FixElapsedSeconds(const CGpsTrack& track) {
    std::vector<double> seconds;
    if (track.count <= 0 || !track.records)
        return seconds;
    seconds.resize(std::size_t(track.count));
    const GpsRecord* r = track.records.get();
    const std::optional<std::int64_t> firstDay = DayNumber(r[0].dateCode);
    double days = 0, previous = 0;
    for (int i = 0; i < track.count; ++i) {
        const double sinceFirst = double(r[i].timeSeconds) - double(r[0].timeSeconds);
        double t;
        if (firstDay) {
            // The log dates each fix: its day counts. A fix whose date could not be read
            // keeps the time of the fix before it rather than jumping by a day.
            const std::optional<std::int64_t> day = DayNumber(r[i].dateCode);
            t = day ? sinceFirst + double(*day - *firstDay) * kDaySeconds : previous;
        } else {
            // No dates: a fall of more than half a day is the clock passing midnight.
            t = sinceFirst + days;
            if (t < previous - kDaySeconds / 2) {
                days += kDaySeconds;
                t += kDaySeconds;
            }
        }
        // Within one clip time never runs back, and a camera that logs all the while never
        // leaves half a day between two fixes: a fix whose time says otherwise has a garbled
        // time, and keeps the time of the fix before it.
        if (i > 0 && (t < previous || t - previous > kDaySeconds / 2))
            t = previous;
        seconds[std::size_t(i)] = t;
        previous = t;
    }
    return seconds;
}

ClipSpan SpanOfTrack(const std::string& moviePath, const CGpsTrack& track) {
    ClipSpan span{moviePath, std::nullopt, std::nullopt};
    if (!(track.knows & kKnowsDateTime) || track.count <= 0 || !track.records)
        return span;
    const std::vector<double> elapsed = FixElapsedSeconds(track);
    span.firstFixUnix = track.firstFixUnixSeconds;
    span.lastFixUnix =
        track.firstFixUnixSeconds + std::int64_t(*std::max_element(elapsed.begin(), elapsed.end()));
    return span;
}
