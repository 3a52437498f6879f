// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/LigoGpsTrailer.h"

#include "gps/LogNumber.h"
#include "mp4/ByteSource.h"
#include "mp4/Bytes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr std::size_t kTailBytes = 8;      // "####" and the distance back
constexpr std::size_t kMarkHeadBytes = 12; // "****" and two u32
constexpr std::string_view kDirectoryMark = "SKIPLIGOGPSINFO     ";
// The 20 bytes of the mark, then the u32 record count.
constexpr std::size_t kDirectoryHeadBytes = 20 + 4; // the mark, the count
// A day of records, one a second, and the directory before them: a trailer claiming more
// is not read beyond this.
constexpr std::size_t kMaxTrailerBytes = kMarkHeadBytes + (std::size_t(1) << 20) + 86400 * kLigoRecordBytes;

// Reads exactly n ASCII digits from at into value; false if they run past the end or one is no
// digit, and value is then left partial.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& value) {
    if (at + n > s.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// A plain decimal ("48.100000", "002.100000", "19.0"); NaN for anything else, an empty
// field included.
double Decimal(std::string_view s) {
    if (s.empty() || s.size() > 32)
        return NAN;
    bool digit = false, point = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else if (!(i == 0 && s[i] == '-'))
            return NAN;
    }
    return digit ? ParseLogNumber(s) : NAN;
}

} // namespace

std::optional<GpsFix> ParseLigoRecord(std::string_view text) {
    // Records are NUL-padded to 128 bytes, so the text stops at the first NUL.
    text = text.substr(0, text.find('\0'));
    int year, month, day, hour, minute, second;
    // The first 19 characters must be "YYYY/MM/DD HH:MM:SS"; only the digits are checked here, and
    // a date UtcSeconds cannot turn into a finite time is refused below.
    if (text.size() < 19 || !Digits(text, 0, 4, year) || text[4] != '/' || !Digits(text, 5, 2, month) ||
        text[7] != '/' || !Digits(text, 8, 2, day) || text[10] != ' ' || !Digits(text, 11, 2, hour) ||
        text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
        return std::nullopt;
    GpsFix fix;
    // The camera's clock, which says nothing of its zone.
    fix.seconds = UtcSeconds(year, month, day, hour, minute, second);
    fix.dated = true;
    fix.cameraLocalTime = true;
    std::string_view previous;
    // The rest splits into space-separated words; tags with no value, such as "x:", give NaN from
    // Decimal and change nothing.
    for (std::size_t at = 19; at < text.size();) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end;
        if (word.size() >= 2 && word[1] == ':') {
            const double value = Decimal(word.substr(2));
            // A NaN value fails this test, and a negative one is refused because the hemisphere
            // letter gives the sign.
            const bool range = value >= 0;
            if ((word[0] == 'N' || word[0] == 'S') && range && value <= 90)
                fix.latitude = word[0] == 'S' ? -value : value;
            else if ((word[0] == 'E' || word[0] == 'W') && range && value <= 180)
                fix.longitude = word[0] == 'W' ? -value : value;
        } else if (word == "km/h" && Decimal(previous) >= 0) {
            fix.speedKmh = Decimal(previous);
        }
        previous = word;
    }
    // A record without both an N/S and an E/W word leaves a coordinate unset and is refused.
    if (!std::isfinite(fix.seconds) || !std::isfinite(fix.latitude) || !std::isfinite(fix.longitude))
        return std::nullopt;
    return fix;
}

LigoGps ReadLigoGps(const CByteSource& bytes) {
    LigoGps result;
    const std::uint64_t size = bytes.Size();
    char tail[kTailBytes];
    if (size < kTailBytes + kMarkHeadBytes || !bytes.ReadAt(size - kTailBytes, tail, sizeof tail) ||
        std::string_view(tail, 4) != "####")
        return result;
    const std::uint64_t distance = U32Be(tail + 4);
    // The distance must reach back past both the tail and the mark's head, and no further than the
    // start of the file.
    if (distance < kTailBytes + kMarkHeadBytes || distance > size)
        return result;
    const std::uint64_t mark = size - distance;
    // The trailer runs from the mark to the start of the tail, capped: in a 1000-byte file with
    // distance 200, the mark is at 800 and 192 bytes are read.
    const std::size_t length = std::size_t(std::min<std::uint64_t>(distance - kTailBytes, kMaxTrailerBytes));
    const std::string trailer = bytes.ReadString(mark, length);
    if (trailer.size() != length || trailer.compare(0, 4, "****") != 0)
        return result;
    // The trailer counts as found even when no plain directory follows, as for cameras that write
    // only the encrypted one.
    result.trailer = true;
    // Past an encrypted directory, if there is one.
    const std::size_t directory = trailer.find(kDirectoryMark, kMarkHeadBytes);
    if (directory == std::string::npos || trailer.size() - directory < kDirectoryHeadBytes)
        return result;
    result.plain = true;
    const std::size_t first = directory + kDirectoryHeadBytes;
    // The claimed count is clamped to the records held whole in what was read.
    const std::uint64_t count = std::min<std::uint64_t>(U32Be(trailer.data() + first - 4),
                                                        (trailer.size() - first) / kLigoRecordBytes);
    for (std::uint64_t i = 0; i < count && result.fixes.size() < kMaxFixes; ++i) {
        // The first 4 bytes of each record are its u32 index and are skipped; the 128 bytes after
        // them are its text.
        const std::size_t at = first + std::size_t(i) * kLigoRecordBytes + 4;
        if (std::optional<GpsFix> fix = ParseLigoRecord(std::string_view(trailer).substr(at, 128)))
            result.fixes.push_back(*fix);
    }
    return result;
}
