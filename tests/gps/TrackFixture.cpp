// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gps/TrackFixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace fixture {

namespace {

// Writes a key, a type character, a one-byte struct size, a big-endian 16-bit repeat and the data,
// zero-padded to a multiple of four. For example, the 43-byte STNM text of Gps9Sample becomes 44
// bytes. data is taken by value, so the padding never touches the caller's string.
std::string Klv(std::string_view key, char type, unsigned structSize, unsigned repeat, std::string data) {
    data.resize((data.size() + 3) / 4 * 4, '\0');
    return std::string(key) + type + U8(structSize) + U16Be(repeat) + data;
}

// Rounds to the nearest integer, then reinterprets it as 32 bits, so a negative value is written
// as its two's-complement bits.
std::string I32Be(double v) {
    return U32Be(std::uint32_t(std::int32_t(std::lround(v))));
}

// Puts a DVID of 1 in front of the streams and wraps both in a DEVC whose repeat is their byte
// count at a struct size of one.
std::string Devc(const std::string& streams) {
    const std::string devc = Klv("DVID", 'L', 4, 1, U32Be(1)) + streams;
    return Klv("DEVC", 0, 1, unsigned(devc.size()), devc);
}

std::string Strm(const std::string& items) {
    return Klv("STRM", 0, 1, unsigned(items.size()), items);
}

} // namespace

// Without a fix, month is one lower and hour is shifted by the offset modulo 24, so hour 22 with
// offset 3 gives 1, while the day stays as it is. Altitude and speed are rounded into unsigned 16
// bits, the year is stored minus 1900, and the course is halved and truncated into one byte (359
// gives 179). The string is then zero-padded to 40 bytes.
std::string SsmdSample(const TruthFix& f, bool hasFix, int localOffsetHours) {
    std::string s;
    int month = f.month, hour = f.hour;
    if (hasFix) {
        s = F64Le(f.latitude) + F64Le(f.longitude);
    } else {
        s = F64Le(4294967295.0) + F64Le(4294967295.0);
        month -= 1;
        hour = (hour + localOffsetHours) % 24;
    }
    s += U16Le(unsigned(std::lround(f.altitudeMetres))) + U16Le(0);
    s += U16Le(unsigned(std::lround(f.speedKmh)));
    s += U8(unsigned(f.year - 1900)) + U8(unsigned(month)) + U8(unsigned(f.day)) + U8(unsigned(hour)) +
         U8(unsigned(f.minute)) + U8(unsigned(f.second));
    s += U8(unsigned(f.courseDegrees / 2));
    s.resize(40, '\0');
    return s;
}

std::string ThinkwareSample(const std::string& text) {
    return U16Be(unsigned(text.size())) + text;
}

// NmeaOf's text starts with '$' and its RMC sentence ends at the first '\r'. Taking from offset 1
// for find('\r') - 1 characters keeps the sentence and its checksum without either.
std::string ThinkwareRmc(const TruthFix& f) {
    const std::string nmea = NmeaOf({f});
    // "$GPRMC,...*hh\r\n$GPGGA,...": the RMC line without its '$'.
    return nmea.substr(1, nmea.find('\r') - 1);
}

// Forty filler bytes, 12 for the G-sensor, two hemisphere flags (1 for a latitude or longitude of
// zero or more), 2 for altitude as a signed 16-bit value, 4 for speed, 8 for the unsigned
// degree-minutes and 4 for the clock make 72 bytes.
std::string VueroidSample(const TruthFix& f, std::uint32_t cameraClock, float gx, float gy, float gz) {
    std::string s(40, '\x5a'); // the camera's other readings
    s += F32Le(gx) + F32Le(gy) + F32Le(gz);
    s += U8(f.latitude >= 0 ? 1 : 0) + U8(f.longitude >= 0 ? 1 : 0);
    s += U16Le(unsigned(std::int16_t(std::lround(f.altitudeMetres))));
    s += F32Le(float(f.speedKmh));
    s += F32Le(float(std::fabs(DegreeMinutes(f.latitude)))) +
         F32Le(float(std::fabs(DegreeMinutes(f.longitude))));
    s += U32Le(cameraClock);
    return s;
}

// Each entry is seven 32-bit values and two 16-bit values, which is the struct size of 32. Speed
// is stored twice, in mm/s and in cm/s, matching the SCAL divisors 1000 and 100. Time is split
// into whole days and the milliseconds within the day.
std::string Gps9Sample(const std::vector<TruthFix>& fixes, int gpsFix) {
    std::string entries;
    for (const TruthFix& f : fixes) {
        const double since2000 = f.UnixSeconds() - 946684800;
        const double days = std::floor(since2000 / 86400);
        entries += I32Be(f.latitude * 1e7) + I32Be(f.longitude * 1e7) + I32Be(f.altitudeMetres * 1000) +
                   I32Be(f.speedKmh / 3.6 * 1000) + I32Be(f.speedKmh / 3.6 * 100) + I32Be(days) +
                   I32Be((since2000 - days * 86400) * 1000) + U16Be(150) + U16Be(unsigned(gpsFix));
    }
    // The repeat of a 'c' item is its text length, and here that is 43.
    std::string stream = Klv("STNM", 'c', 1, 43, "GPS (Lat., Long., Alt., 2D, 3D, days, secs)");
    stream += Klv("TYPE", 'c', 1, 9, "lllllllSS");
    std::string scal;
    for (std::uint32_t s : {10000000u, 10000000u, 1000u, 1000u, 100u, 1u, 1000u, 100u, 1u})
        scal += U32Be(s);
    stream += Klv("SCAL", 'l', 4, 9, scal);
    stream += Klv("GPS9", '?', 32, unsigned(fixes.size()), entries);
    return Devc(Strm(stream));
}

// bootMs must have at least as many values as fixes. Each 28-byte entry holds the speed in cm/s
// split into cos and sin of the course, so a course of 90 puts the whole speed in the second
// component. It also holds the course in hundredths. The SYST stream, when present, precedes the
// position stream.
std::string GlpiSample(const std::vector<TruthFix>& fixes, const std::vector<std::uint32_t>& bootMs,
                       long long systemUs, std::uint64_t utcMs) {
    std::string entries;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const TruthFix& f = fixes[i];
        const double rad = f.courseDegrees * M_PI / 180;
        const double cms = f.speedKmh / 3.6 * 100;
        entries += U32Be(bootMs[i]) + I32Be(f.latitude * 1e7) + I32Be(f.longitude * 1e7) +
                   I32Be(f.altitudeMetres * 1000) + I32Be(2000) +
                   U16Be(unsigned(std::int16_t(std::lround(cms * std::cos(rad))))) +
                   U16Be(unsigned(std::int16_t(std::lround(cms * std::sin(rad))))) + U16Be(0) +
                   U16Be(unsigned(std::lround(f.courseDegrees * 100)));
    }
    std::string stream = Klv("STNM", 'c', 1, 8, "Position");
    stream += Klv("TYPE", 'c', 1, 9, "LllllsssS");
    std::string scal;
    for (std::uint32_t s : {1000u, 10000000u, 10000000u, 1000u, 1000u, 100u, 100u, 100u, 100u})
        scal += U32Be(s);
    stream += Klv("SCAL", 'l', 4, 9, scal);
    stream += Klv("GLPI", '?', 28, unsigned(fixes.size()), entries);
    std::string streams;
    if (systemUs >= 0)
        streams += Strm(Klv("STNM", 'c', 1, 11, "System time") + Klv("TYPE", 'c', 1, 2, "JJ") +
                        Klv("SCAL", 'l', 4, 2, U32Be(1000000) + U32Be(1000)) +
                        Klv("SYST", 'J', 16, 1, U64Be(std::uint64_t(systemUs)) + U64Be(utcMs)));
    return Devc(streams + Strm(stream));
}

std::string KarmaMovie(const std::vector<TruthFix>& fixes) {
    std::vector<std::string> samples;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        // SYST read a second before the fix, which lies 60 s and more after boot.
        const std::uint32_t bootMs = std::uint32_t(60000 + 1000 * i);
        const std::uint64_t utcMs = std::uint64_t(std::llround((fixes[i].UnixSeconds() - 1 + 0.25) * 1000));
        samples.push_back(GlpiSample({fixes[i]}, {bootMs}, (bootMs - 1000) * 1000LL, utcMs));
    }
    return SampleTrackMovie("meta", "gpmd", samples);
}

} // namespace fixture
