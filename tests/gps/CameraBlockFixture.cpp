// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gps/CameraBlockFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fixture {

namespace {

// Linear search; the index is narrowed to int to match the stored indexes, and an empty list gives
// false.
bool Contains(const std::vector<int>& indexes, std::size_t i) {
    return std::find(indexes.begin(), indexes.end(), int(i)) != indexes.end();
}

std::string NoneAt(std::uint64_t) {
    return {};
}

// Fills only SpliceMovie's third slot, with the same bytes whatever offset it is passed, so no
// list is spliced in.
std::string FixedTail(const std::string& tail) {
    return SpliceMovie(NoneAt, NoneAt, [&](std::uint64_t) { return tail; });
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts)
        out += part;
    return out;
}

// Width degreeDigits + 7 fits the degree digits, two minute digits, the point and four decimals,
// so a latitude prints as 9 zero-padded characters such as 2232.0000; the sign goes into the
// hemisphere letter instead.
std::string NmeaCoordinate(double degrees, int degreeDigits, char positive, char negative) {
    char text[40];
    std::snprintf(text, sizeof text, "%0*.4f,%c", degreeDigits + 7, std::fabs(DegreeMinutes(degrees)),
                  degrees < 0 ? negative : positive);
    return text;
}

} // namespace

// The mark and length fill 12 bytes, then zeros run to 12 + recordLength - 44, so the 44 bytes of
// fields end exactly at 12 + recordLength. For 0x4C they start 44 bytes in, putting the month at
// 60 and the status at 68; for 0x2C they follow the length directly. The year is stored minus 2000
// and the speed in knots.
std::string NovatekFreeBox(const TruthFix& f, std::uint32_t recordLength, char status) {
    std::string m = "freeGPS " + U32Le(recordLength);
    m.resize(12 + recordLength - 44, '\0');
    m += U32Le(f.hour) + U32Le(f.minute) + U32Le(f.second) + U32Le(f.year - 2000) + U32Le(f.month) +
         U32Le(f.day);
    m += status;
    m += f.latitude < 0 ? 'S' : 'N';
    m += f.longitude < 0 ? 'W' : 'E';
    m += '\0';
    m += F32Le(float(std::fabs(DegreeMinutes(f.latitude)))) +
         F32Le(float(std::fabs(DegreeMinutes(f.longitude))));
    m += F32Le(float(f.speedKmh / 1.852)) + F32Le(float(f.courseDegrees));
    m.resize(12 + recordLength, '\0');
    return Box("free", m + std::string(64, '\0'));
}

// Time is hhmmss.000, the date is ddmmyy with the year's last two digits, and speed is in knots to
// three decimals.
std::string RmcOf(const TruthFix& f) {
    char time[16], date[16], rest[64];
    std::snprintf(time, sizeof time, "%02d%02d%02d.000", f.hour, f.minute, f.second);
    std::snprintf(date, sizeof date, "%02d%02d%02d", f.day, f.month, f.year % 100);
    std::snprintf(rest, sizeof rest, "%.3f,%.2f,", f.speedKmh / 1.852, f.courseDegrees);
    return NmeaSentence(std::string("GNRMC,") + time + ",A," + NmeaCoordinate(f.latitude, 2, 'N', 'S') + "," +
                        NmeaCoordinate(f.longitude, 3, 'E', 'W') + "," + rest + date + ",,,A");
}

// Length word 0xE8; zeros up to byte 100, where the sentence and CRLF start; padding to 12 + 0xE8
// = 244 bytes.
std::string VantrueFreeBox(const TruthFix& f, bool badChecksum) {
    std::string m = "freeGPS " + U32Le(0xE8);
    m.resize(100, '\0');
    std::string sentence = RmcOf(f);
    // Changing the last character, '0' to '1' and anything else to '0', keeps the sentence's text
    // but spoils its checksum.
    if (badChecksum)
        sentence.back() = sentence.back() == '0' ? '1' : '0';
    m += sentence + "\r\n";
    m.resize(12 + 0xE8, '\0');
    return Box("free", m);
}

std::string TopLevelBlocksMovie(const std::vector<std::string>& boxes) {
    return FixedTail(Join(boxes));
}

// Each box follows gap bytes of (k * 131 + i * 7) & 0xff, different for each box i; all of it goes
// into one mdat.
std::string BlocksInMdatMovie(const std::vector<std::string>& boxes, std::size_t gap) {
    std::string data;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Stand-in video: bytes that vary, as coded pictures do.
        for (std::size_t k = 0; k < gap; ++k)
            data += char((k * 131 + i * 7) & 0xff);
        data += boxes[i];
    }
    return FixedTail(Box("mdat", data));
}

// SpliceMovie passes the offset where the joined boxes begin; after the words 0x101 and the count,
// each box gets its offset and size, and the offset advances by each size.
std::string ListedBlocksMovie(const std::vector<std::string>& boxes) {
    auto list = [&](std::uint64_t tail) {
        std::string payload = U32Be(0x101) + U32Be(std::uint32_t(boxes.size()));
        for (const std::string& box : boxes) {
            payload += U32Be(std::uint32_t(tail)) + U32Be(std::uint32_t(box.size()));
            tail += box.size();
        }
        return Box("gps ", payload);
    };
    return SpliceMovie(list, NoneAt, [&](std::uint64_t) { return Join(boxes); });
}

// Status sits at byte 30, latitude and longitude at 31 and 35 as signed little-endian 1e-7
// degrees, and course as a u16 at 39, so the fields end at 41; -33.05 becomes -330500000 in two's
// complement.
std::string SeventyMaiBlock(const TruthFix& f, std::size_t blockSize, char status) {
    std::string b = U32Be(0xfffffff0) + "free";
    b.resize(30, '\0');
    b += status;
    b += U32Le(std::uint32_t(std::int32_t(std::lround(f.latitude * 1e7))));
    b += U32Le(std::uint32_t(std::int32_t(std::lround(f.longitude * 1e7))));
    b += U16Le(unsigned(std::lround(f.courseDegrees)));
    b.resize(blockSize, '\0');
    return b;
}

std::string SeventyMaiMovie(const std::vector<TruthFix>& fixes, std::size_t blockSize,
                            const std::vector<int>& voidIndexes) {
    // Block i is listed at tail + i * blockSize, where the third slot lays the blocks end to end.
    auto list = [&](std::uint64_t tail) {
        std::string payload = U32Be(1) + U32Be(std::uint32_t(fixes.size()));
        for (std::size_t i = 0; i < fixes.size(); ++i)
            payload += U32Be(std::uint32_t(tail + i * blockSize)) + U32Be(std::uint32_t(blockSize));
        return Box("gps ", payload);
    };
    auto blocks = [&](std::uint64_t) {
        std::string out;
        for (std::size_t i = 0; i < fixes.size(); ++i)
            out += SeventyMaiBlock(fixes[i], blockSize, Contains(voidIndexes, i) ? 'V' : 'A');
        return out;
    };
    return SpliceMovie(list, NoneAt, blocks);
}

std::string SeventyMaiProRecord(const TruthFix& f, std::uint32_t sequence, std::uint32_t fixFlag) {
    // Whole degrees times 100000 plus minutes in thousandths, sign dropped: 22.5 gives 2200000 +
    // 30000 = 2230000.
    auto packed = [](double degrees) {
        const double magnitude = std::fabs(degrees);
        const double whole = std::floor(magnitude);
        return std::uint32_t(whole * 100000 + std::lround((magnitude - whole) * 60 * 1000));
    };
    // Speed is in thousandths of km/h; with the hemisphere letters the fields end at 26 bytes,
    // zero-padded to 36.
    std::string r =
        U32Le(1) + U32Le(fixFlag) + U32Le(sequence) + U32Le(std::uint32_t(std::lround(f.speedKmh * 1000)));
    r += f.latitude < 0 ? 'S' : 'N';
    r += U32Le(packed(f.latitude));
    r += f.longitude < 0 ? 'W' : 'E';
    r += U32Le(packed(f.longitude));
    r.resize(36, '\0');
    return r;
}

std::string SeventyMaiProMovie(const std::vector<TruthFix>& fixes, const std::vector<int>& voidIndexes) {
    std::string records;
    for (std::size_t i = 0; i < fixes.size(); ++i)
        records += SeventyMaiProRecord(fixes[i], std::uint32_t(i + 1), Contains(voidIndexes, i) ? 0 : 1);
    return FixedTail(Box("GPS ", records));
}

std::string BlackVueMovie(const std::vector<TruthFix>& fixes, const std::vector<int>& badIndexes) {
    std::string text;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        // Milliseconds: Unix seconds times 1000, plus 120.
        const std::string stamp =
            "[" + std::to_string(std::int64_t(fixes[i].UnixSeconds()) * 1000 + 120) + "]";
        std::string lines = NmeaOf({fixes[i]});
        // The character after each '*' flips between '0' and '1', spoiling every checksum of that
        // fix.
        if (Contains(badIndexes, i))
            for (std::size_t star = lines.find('*'); star != std::string::npos;
                 star = lines.find('*', star + 1))
                lines[star + 1] = lines[star + 1] == '0' ? '1' : '0';
        // Each line, newline included, gets the stamp in front.
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = lines.find('\n', at);
            text += stamp + lines.substr(at, end + 1 - at);
            at = end + 1;
        }
    }
    text += std::string(32, '\0');
    return FixedTail(
        Box("free", Box("cprt", "Pittasoft") + Box("gps ", text) + Box("3gf ", std::string(30, '\0'))));
}

} // namespace fixture
