// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gps/Mp4Fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fixture {

// Each writer returns its bytes as a std::string, so boxes can be built by concatenation. U8 keeps
// only the low 8 bits: U8(0x1ff) gives one 0xff byte.
std::string U8(unsigned v) {
    return std::string(1, char(v & 0xff));
}
// Big-endian output is built from U8 pieces, high byte first. U16Be(0x1234) gives 0x12 then 0x34,
// and bits above 16 are dropped.
std::string U16Be(unsigned v) {
    return U8(v >> 8) + U8(v);
}
std::string U32Be(std::uint32_t v) {
    return U16Be(v >> 16) + U16Be(v & 0xffff);
}
std::string U64Be(std::uint64_t v) {
    return U32Be(std::uint32_t(v >> 32)) + U32Be(std::uint32_t(v));
}
// Little-endian output puts the low byte first: U16Le(0x1234) gives 0x34 then 0x12.
std::string U16Le(unsigned v) {
    return U8(v) + U8(v >> 8);
}
std::string U32Le(std::uint32_t v) {
    return U16Le(v & 0xffff) + U16Le(v >> 16);
}
// The float's bit pattern is copied with memcpy and written low byte first as a 32-bit integer.
std::string F32Le(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32Le(bits);
}
// The low 32 bits go first, so the eight bytes come out in full little-endian order.
std::string F64Le(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return U32Le(std::uint32_t(bits)) + U32Le(std::uint32_t(bits >> 32));
}

// The size counts the 8-byte header as well, so a 4-byte payload gives size 12. The type is
// expected to be four characters, but nothing checks it.
std::string Box(std::string_view type, std::string_view payload) {
    return U32Be(std::uint32_t(8 + payload.size())) + std::string(type) + std::string(payload);
}

// The 24-bit mask leaves the top byte of the first word zero, and that byte is the version, so
// every full box made here is version 0.
std::string FullBox(std::string_view type, std::uint32_t flags, std::string_view payload) {
    return Box(type, U32Be(flags & 0xffffff) + std::string(payload));
}

// Days are counted from 1970-01-01 using 400-year eras of 146097 days, with years that begin on 1
// March so the leap day comes last. Worked example for 2015-02-01: the year becomes 2014, era 5,
// yoe 14, doy 337 and doe 5450. That gives 16467 days, or 1422748800 before the time of day is
// added. The time is taken as UTC.
double TruthFix::UnixSeconds() const {
    // days from civil
    int y = year - (month <= 2);
    // This floors the division for years before 0, where plain integer division would round toward
    // zero.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Months are shifted so March is 0 and February is 11. Then (153*m+2)/5 gives the days before
    // month m: 0, 31, 61 and so on.
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + unsigned(day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = long(era) * 146097 + long(doe) - 719468;
    return double(days) * 86400 + hour * 3600 + minute * 60 + second;
}

// Fix i falls at 10:20:30 plus i seconds on 2015-02-01 and moves 0.0001° south and 0.00013° west
// per second. Its speed is 40+i km/h, its course 7i° wrapped at 360, and its altitude 12.5+i m.
std::vector<TruthFix> SampleDrive(int count, double latitude, double longitude) {
    std::vector<TruthFix> fixes;
    for (int i = 0; i < count; ++i) {
        const int t = 10 * 3600 + 20 * 60 + 30 + i;
        fixes.push_back({2015, 2, 1, t / 3600, t / 60 % 60, t % 60, latitude - i * 0.0001,
                         longitude - i * 0.00013, 40.0 + i, double((i * 7) % 360), 12.5 + i});
    }
    return fixes;
}

// Example: 22.533333 gives 22*100 + 0.533333*60 = 2231.99998, and -114.05 gives -11403.0. The
// minutes part always stays below 60.
double DegreeMinutes(double degrees) {
    const double magnitude = std::fabs(degrees);
    const double whole = std::floor(magnitude);
    const double result = whole * 100 + (magnitude - whole) * 60;
    return degrees < 0 ? -result : result;
}

// Block layout: the big-endian block size, the tag and a little-endian word, then zeros up to byte
// 48. Next come six little-endian words of time and date, then the status and the two hemisphere
// letters with a NUL. Four little-endian floats follow: unsigned latitude and longitude in
// DDDmm.mmmm, speed in knots and course. The fields end at byte 92, before the padding.
std::string FreeGpsBlock(const TruthFix& f, std::size_t blockSize, char status, bool fullYear) {
    std::string b = U32Be(std::uint32_t(blockSize)) + "freeGPS " + U32Le(0x4c);
    // The 16-byte header is padded with zeros so the time fields begin at byte 48.
    b.resize(48, '\0');
    b += U32Le(f.hour) + U32Le(f.minute) + U32Le(f.second) + U32Le(fullYear ? f.year : f.year - 2000) +
         U32Le(f.month) + U32Le(f.day);
    b += status;
    b += f.latitude < 0 ? 'S' : 'N';
    b += f.longitude < 0 ? 'W' : 'E';
    b += '\0';
    // The hemisphere letters carry the sign, so the coordinates are written as magnitudes.
    b += F32Le(float(std::fabs(DegreeMinutes(f.latitude)))) +
         F32Le(float(std::fabs(DegreeMinutes(f.longitude))));
    // Dividing by 1.852 converts km/h to knots, so 40 km/h becomes about 21.6.
    b += F32Le(float(f.speedKmh / 1.852)) + F32Le(float(f.courseDegrees));
    // The block is zero-padded to blockSize. A size below 92 would cut off the last fields.
    b.resize(blockSize, '\0');
    return b;
}

// Record fields, in order: latitude and longitude as little-endian doubles in signed DDDmm.mmmm,
// altitude as a 32-bit integer and speed in whole km/h as 16 bits. Then come six bytes from the
// two-digit year to the second, the course halved and three fixed bytes, for 32 bytes in all.
std::string Gps0Record(const TruthFix& f) {
    std::string r = F64Le(DegreeMinutes(f.latitude)) + F64Le(DegreeMinutes(f.longitude));
    // Going through int32 keeps a negative altitude as its two's complement, so -3 m is written as
    // 0xfffffffd.
    r += U32Le(std::uint32_t(std::int32_t(std::lround(f.altitudeMetres))));
    r += U16Le(unsigned(std::lround(f.speedKmh)));
    r += U8(f.year - 2000) + U8(f.month) + U8(f.day) + U8(f.hour) + U8(f.minute) + U8(f.second);
    // Halving the course loses an odd degree: 7° is stored as 3.
    r += U8(unsigned(f.courseDegrees / 2)) + U8(1) + U8(1) + U8(0);
    return r;
}

namespace {

// Entry layout: four-character key, type, size of one struct, big-endian repeat count, then the
// data zero-padded to a multiple of 4. For example, "GPS (Lat." is 9 bytes and is written as 12.
// For nested entries (type 0), callers pass struct size 1 and the byte count as the repeat.
std::string Klv(std::string_view key, char type, unsigned structSize, unsigned repeat, std::string data) {
    data.resize((data.size() + 3) / 4 * 4, '\0');
    return std::string(key) + type + U8(structSize) + U16Be(repeat) + data;
}

} // namespace

// STRM sits inside DEVC after a DVID. Each container's repeat is the padded size of what it holds,
// measured before its own header is added.
std::string GpmfSample(const TruthFix& f, int gpsFix) {
    char when[32];
    // This gives 16 characters, such as "150201102030.000", matching the GPSU struct size of 16.
    std::snprintf(when, sizeof when, "%02d%02d%02d%02d%02d%02d.000", f.year % 100, f.month, f.day, f.hour,
                  f.minute, f.second);
    std::string stream;
    stream += Klv("STNM", 'c', 1, 9, "GPS (Lat.");
    stream += Klv("GPSF", 'L', 4, 1, U32Be(std::uint32_t(gpsFix)));
    stream += Klv("GPSU", 'U', 16, 1, when);
    stream += Klv("GPSP", 'S', 2, 1, U16Be(500));
    // There is one divisor per GPS5 value, in the same order, so dividing each value by its SCAL
    // gives back degrees, degrees, metres and metres per second.
    stream +=
        Klv("SCAL", 'l', 4, 5, U32Be(10000000) + U32Be(10000000) + U32Be(1000) + U32Be(1000) + U32Be(100));
    // Worked example: latitude 22.533333 becomes 225333330. A speed of 12.5 km/h is 3.4722 m/s,
    // written as 3472 in the fourth value and 347 in the fifth.
    stream += Klv("GPS5", 'l', 20, 1,
                  U32Be(std::uint32_t(std::int32_t(std::lround(f.latitude * 1e7)))) +
                      U32Be(std::uint32_t(std::int32_t(std::lround(f.longitude * 1e7)))) +
                      U32Be(std::uint32_t(std::int32_t(std::lround(f.altitudeMetres * 1000)))) +
                      U32Be(std::uint32_t(std::lround(f.speedKmh / 3.6 * 1000))) +
                      U32Be(std::uint32_t(std::lround(f.speedKmh / 3.6 * 100))));
    const std::string strm = Klv("STRM", 0, 1, unsigned(stream.size()), stream);
    const std::string devc = Klv("DVID", 'L', 4, 1, U32Be(1)) + strm;
    return Klv("DEVC", 0, 1, unsigned(devc.size()), devc);
}

// Each value is multiplied by scale, rounded and stored as a big-endian int16, three per entry.
// For example, -9.81 with scale 100 becomes -981, written as 0xfc2b. ACCL's struct size of 6
// covers those three values, and its repeat is the number of entries.
std::string GpmfAccelerometer(const std::vector<std::array<double, 3>>& zxy, int scale) {
    std::string entries;
    for (const auto& entry : zxy)
        for (double v : entry)
            entries += U16Be(unsigned(std::uint16_t(std::int16_t(std::lround(v * scale)))));
    const std::string stream = Klv("STNM", 'c', 1, 13, "Accelerometer") + Klv("SIUN", 'c', 4, 1, "m/s2") +
                               Klv("SCAL", 's', 2, 1, U16Be(unsigned(scale))) +
                               Klv("ACCL", 's', 6, unsigned(zxy.size()), entries);
    const std::string devc =
        Klv("DVID", 'L', 4, 1, U32Be(1)) + Klv("STRM", 0, 1, unsigned(stream.size()), stream);
    return Klv("DEVC", 0, 1, unsigned(devc.size()), devc);
}

// As a function-local static, the lambda runs only on the first call, so ffmpeg runs once per test
// program. If it throws, the static stays unset and the next call tries again.
const std::string& BaseMovie() {
    static const std::string movie = [] {
        // The process id in the name keeps test programs running at the same time from writing the
        // same file.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("rovana-base-movie-" + std::to_string(::getpid()) + ".mp4"))
                                     .string();
        // Two seconds of a 64x48 test pattern at 5 frames a second keep the movie small. The -y
        // flag overwrites any old file of that name.
        const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=5:duration=2 "
                                    "-c:v mpeg4 -f mp4 '" +
                                    path + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("ffmpeg could not make the base movie");
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Once its bytes are in memory, the temporary file is removed.
        std::filesystem::remove(path);
        return bytes;
    }();
    return movie;
}

// Each part is called twice: first with offset 0, only to measure it, then with the real tail
// offset. This is why a part's size must not depend on the offset.
std::string SpliceMovie(const OffsetPart& afterMvhd, const OffsetPart& moovEnd, const OffsetPart& tail) {
    const std::string& base = BaseMovie();
    auto u32 = [&base](std::size_t at) {
        return std::uint32_t(std::uint8_t(base[at])) << 24 | std::uint32_t(std::uint8_t(base[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(base[at + 2])) << 8 | std::uint8_t(base[at + 3]);
    };
    std::size_t moov = 0;
    // Top-level boxes are walked by their 32-bit sizes until the type "moov" is found. Sizes
    // written in 64 bits are not read.
    while (moov + 8 <= base.size() && base.compare(moov + 4, 4, "moov") != 0)
        moov += u32(moov);
    // The splice needs moov to be the last box, so that growing it moves nothing but the tail. It
    // also needs mvhd to be moov's first child.
    if (moov + 8 > base.size() || moov + u32(moov) != base.size() || base.compare(moov + 12, 4, "mvhd") != 0)
        throw std::runtime_error("the base movie does not end with moov beginning with mvhd");
    const std::size_t mvhdEnd = moov + 8 + u32(moov + 8);
    const std::size_t grow = afterMvhd(0).size() + moovEnd(0).size();
    // Because moov ends the base file, the tail begins at the old size plus moov's growth. For
    // example, a 10000-byte base with a 100-byte afterMvhd puts the tail at 10100.
    const std::uint64_t tailOffset = base.size() + grow;
    // This rewrites moov's size, keeps mvhd, inserts afterMvhd, copies moov's other children and
    // then appends moovEnd.
    std::string out = base.substr(0, moov) + U32Be(std::uint32_t(u32(moov) + grow)) + "moov" +
                      base.substr(moov + 8, mvhdEnd - moov - 8) + afterMvhd(tailOffset) +
                      base.substr(mvhdEnd) + moovEnd(tailOffset);
    return out + tail(tailOffset);
}

std::string FreeGpsMovie(const std::vector<TruthFix>& fixes, std::size_t blockSize, bool fullYear,
                         const std::vector<int>& voidIndexes) {
    // The list holds one big-endian pair of offset and size per fix. The offsets point at blocks
    // laid back to back from the tail, so the box's size depends only on the fix count.
    auto list = [&](std::uint64_t tail) {
        std::string payload = U32Be(0x101) + U32Be(std::uint32_t(fixes.size()));
        for (std::size_t i = 0; i < fixes.size(); ++i)
            payload += U32Be(std::uint32_t(tail + i * blockSize)) + U32Be(std::uint32_t(blockSize));
        return Box("gps ", payload);
    };
    // Fixes whose index is in voidIndexes get status 'V', and all others get 'A'. The offset is
    // not needed because the list already places the blocks.
    auto blocks = [&](std::uint64_t) {
        std::string out;
        for (std::size_t i = 0; i < fixes.size(); ++i) {
            const bool isVoid =
                std::find(voidIndexes.begin(), voidIndexes.end(), int(i)) != voidIndexes.end();
            out += FreeGpsBlock(fixes[i], blockSize, isVoid ? 'V' : 'A', fullYear);
        }
        return out;
    };
    return SpliceMovie(
        list, [](std::uint64_t) { return std::string(); }, blocks);
}

std::string Gps0Movie(const std::vector<TruthFix>& fixes, const std::string& gsen) {
    std::string records;
    for (const TruthFix& f : fixes)
        records += Gps0Record(f);
    // Both boxes go after moov, and gsen is added only when it is non-empty.
    const std::string tail = Box("gps0", records) + (gsen.empty() ? std::string() : Box("gsen", gsen));
    auto none = [](std::uint64_t) { return std::string(); };
    return SpliceMovie(none, none, [&](std::uint64_t) { return tail; });
}

std::string GpmfMovie(const std::vector<TruthFix>& fixes) {
    std::vector<std::string> samples;
    for (const TruthFix& f : fixes)
        samples.push_back(GpmfSample(f));
    // Each fix becomes its own sample.
    return SampleTrackMovie("meta", "gpmd", samples, "GoPro MET");
}

std::string SampleTrackMovie(const std::string& handler, const std::string& format,
                             const std::vector<std::string>& samples, const std::string& handlerName) {
    // The track's tables are fixed-width, so the trak has the same size for every tail offset.
    auto track = [&](std::uint64_t tail) {
        const std::uint32_t n = std::uint32_t(samples.size());
        std::string sizes, offsets;
        std::uint64_t at = tail + 8; // after the mdat header
        for (const std::string& s : samples) {
            sizes += U32Be(std::uint32_t(s.size()));
            // Sample k sits at the tail plus 8 plus the sizes of the samples before it, in the
            // order the tail writes them.
            offsets += U32Be(std::uint32_t(at));
            at += s.size();
        }
        // The track header holds zero times, track ID 2, duration n*1000 and zero layer, group and
        // volume. It also holds the identity matrix and zero width and height. Flags 7 set its
        // three lowest flag bits.
        std::string tkhd = U32Be(0) + U32Be(0) + U32Be(2) + U32Be(0) + U32Be(n * 1000) +
                           std::string(8, '\0') + U16Be(0) + U16Be(0) + U16Be(0) + U16Be(0) + U32Be(0x10000) +
                           U32Be(0) + U32Be(0) + U32Be(0) + U32Be(0x10000) + U32Be(0) + U32Be(0) + U32Be(0) +
                           U32Be(0x40000000) + U32Be(0) + U32Be(0);
        // A timescale of 1000 and a duration of n*1000 make each sample last one second. For
        // example, 3 samples give a 3000-tick track.
        const std::string mdhd =
            U32Be(0) + U32Be(0) + U32Be(1000) + U32Be(n * 1000) + U16Be(0x55c4) + U16Be(0);
        const std::string hdlr = U32Be(0) + handler + std::string(12, '\0') + handlerName + '\0';
        const std::string entry = Box(format, std::string(6, '\0') + U16Be(1) + U32Be(0));
        const std::string stbl =
            Box("stbl",
                FullBox("stsd", 0, U32Be(1) + entry) + FullBox("stts", 0, U32Be(1) + U32Be(n) + U32Be(1000)) +
                    FullBox("stsc", 0, U32Be(1) + U32Be(1) + U32Be(1) + U32Be(1)) +
                    FullBox("stsz", 0, U32Be(0) + U32Be(n) + sizes) + FullBox("stco", 0, U32Be(n) + offsets));
        // A url entry with flag 1 marks the media as being in this same file.
        const std::string dinf = Box("dinf", FullBox("dref", 0, U32Be(1) + FullBox("url ", 1, "")));
        const std::string minf = Box("minf", FullBox("nmhd", 0, "") + dinf + stbl);
        const std::string mdia = Box("mdia", FullBox("mdhd", 0, mdhd) + FullBox("hdlr", 0, hdlr) + minf);
        return Box("trak", FullBox("tkhd", 7, tkhd) + mdia);
    };
    auto none = [](std::uint64_t) { return std::string(); };
    // The samples are joined in one mdat, in the same order as the offsets above.
    auto tail = [&](std::uint64_t) {
        std::string data;
        for (const std::string& s : samples)
            data += s;
        return Box("mdat", data);
    };
    return SpliceMovie(none, track, tail);
}

// The checksum XORs every byte of the body and is appended as two uppercase hex digits, so a sum
// of 10 gives "*0A".
std::string NmeaSentence(const std::string& body) {
    unsigned sum = 0;
    for (char c : body)
        sum ^= std::uint8_t(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "$" + body + tail;
}

namespace {

std::string NmeaCoordinate(double degrees, int degreeDigits, char positive, char negative) {
    const double dm = std::fabs(DegreeMinutes(degrees));
    char text[40];
    std::snprintf(text, sizeof text, "%0*.4f,%c", degreeDigits + 7, dm, degrees < 0 ? negative : positive);
    return text;
}

} // namespace

// For each fix, RMC carries the time, status A, position, speed in knots, course, the DDMMYY date
// and mode A. GGA carries quality 1, 8 satellites, HDOP 0.9, the altitude and a zero geoid
// separation. Each sentence ends in CR LF.
std::string NmeaOf(const std::vector<TruthFix>& fixes, bool ggaFirst) {
    std::string out;
    for (const TruthFix& f : fixes) {
        char time[16], date[16], rest[64];
        std::snprintf(time, sizeof time, "%02d%02d%02d.00", f.hour, f.minute, f.second);
        std::snprintf(date, sizeof date, "%02d%02d%02d", f.day, f.month, f.year % 100);
        const std::string lat = NmeaCoordinate(f.latitude, 2, 'N', 'S');
        const std::string lon = NmeaCoordinate(f.longitude, 3, 'E', 'W');
        std::snprintf(rest, sizeof rest, "%.3f,%.2f,", f.speedKmh / 1.852, f.courseDegrees);
        const std::string rmc = NmeaSentence(std::string("GPRMC,") + time + ",A," + lat + "," + lon + "," +
                                             rest + date + ",,,A") +
                                "\r\n";
        char alt[32];
        std::snprintf(alt, sizeof alt, "%.1f", f.altitudeMetres);
        const std::string gga = NmeaSentence(std::string("GPGGA,") + time + "," + lat + "," + lon +
                                             ",1,08,0.9," + alt + ",M,0.0,M,,") +
                                "\r\n";
        out += ggaFirst ? gga + rmc : rmc + gga;
    }
    return out;
}

// Latitude uses double quotes and longitude single quotes, so a reader must accept both. Times are
// written in UTC with a Z.
std::string GpxOf(const std::vector<TruthFix>& fixes) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>drive</name><trkseg>\n";
    for (const TruthFix& f : fixes) {
        char point[256];
        std::snprintf(point, sizeof point,
                      "  <trkpt lat=\"%.7f\" lon='%.7f'>\n    <ele>%.1f</ele>\n    "
                      "<time>%04d-%02d-%02dT%02d:%02d:%02dZ</time>\n  </trkpt>\n",
                      f.latitude, f.longitude, f.altitudeMetres, f.year, f.month, f.day, f.hour, f.minute,
                      f.second);
        out += point;
    }
    return out + "</trkseg></trk>\n</gpx>\n";
}

} // namespace fixture
