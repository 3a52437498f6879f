// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/Gpmf.h"

#include "gps/mp4/SampleTable.h"
#include "mp4/Bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Containers nest DEVC > STRM: anything deeper is not GPS.
constexpr int kMaxDepth = 4;
// Read no more of the file than this for GPS, whatever the sample table says.
constexpr std::uint64_t kMaxGpmfBytes = std::uint64_t(256) << 20;

struct Item {
    std::uint32_t key;
    char type; // 0 for a container
    std::size_t structSize;
    std::size_t repeat;
    std::string_view data; // structSize * repeat bytes
};

// The items of a container, in order; stops at the first that does not fit.
template <typename Visit> void ForEachItem(std::string_view data, Visit&& visit) {
    std::size_t pos = 0;
    while (data.size() - pos >= 8) {
        const char* p = data.data() + pos;
        Item item{U32Be(p), p[4], std::uint8_t(p[5]), U16Be(p + 6), {}};
        if (item.key == 0)
            return;
        const std::size_t size = item.structSize * item.repeat;
        if (size > data.size() - pos - 8)
            return;
        item.data = data.substr(pos + 8, size);
        visit(item);
        pos += 8 + ((size + 3) & ~std::size_t(3));
        if (pos > data.size())
            return;
    }
}

// One number of an item whose entries are all of one type: the i-th of the flattened values.
std::optional<double> Number(const Item& item, std::size_t i) {
    std::size_t width = 0;
    switch (item.type) {
    case 'l':
    case 'L':
    case 'f':
        width = 4;
        break;
    case 's':
    case 'S':
        width = 2;
        break;
    case 'b':
    case 'B':
        width = 1;
        break;
    default:
        return std::nullopt;
    }
    if ((i + 1) * width > item.data.size())
        return std::nullopt;
    const char* p = item.data.data() + i * width;
    switch (item.type) {
    case 'l':
        return double(std::int32_t(U32Be(p)));
    case 'L':
        return double(U32Be(p));
    case 'f': {
        const std::uint32_t bits = U32Be(p);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return double(value);
    }
    case 's':
        return double(std::int16_t(U16Be(p)));
    case 'S':
        return double(U16Be(p));
    case 'b':
        return double(static_cast<signed char>(*p));
    default:
        return double(std::uint8_t(*p));
    }
}

// "yymmddhhmmss.sss", UTC.
double GpsuSeconds(std::string_view text) {
    if (text.size() < 12)
        return NAN;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        const char a = text[2 * i], b = text[2 * i + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9')
            return NAN;
        v[i] = (a - '0') * 10 + (b - '0');
    }
    double fraction = 0;
    if (text.size() >= 16 && text[12] == '.') {
        for (int i = 15; i >= 13; --i) {
            if (text[i] < '0' || text[i] > '9')
                return NAN;
            fraction = (fraction + (text[i] - '0')) / 10;
        }
    }
    return UtcSeconds(2000 + v[0], v[1], v[2], v[3], v[4], v[5] + fraction);
}

// The values of entry i of a complex item ('?') whose TYPE names one character per field
// ("LllllsssS"), unscaled; nullopt when TYPE and the item's structure size disagree.
std::optional<std::vector<double>> ComplexEntry(const Item& item, std::string_view type, std::size_t i) {
    std::vector<double> values;
    std::size_t at = 0;
    for (char c : type) {
        Item field{item.key, c, 0, 1, {}};
        std::size_t width = 0;
        switch (c) {
        case 'b':
        case 'B':
            width = 1;
            break;
        case 's':
        case 'S':
            width = 2;
            break;
        case 'l':
        case 'L':
        case 'f':
            width = 4;
            break;
        default:
            return std::nullopt; // arrays, doubles, fixed point: not in any GPS structure
        }
        at += width;
        if (at > item.structSize)
            return std::nullopt;
        field.data = item.data.substr(i * item.structSize + at - width, width);
        const std::optional<double> value = Number(field, 0);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    if (at != item.structSize)
        return std::nullopt;
    return values;
}

// The divisor of each of n fields: SCAL gives one each, or one for all; without it, the
// defaults the format documents.
std::optional<std::vector<double>> Scales(const std::optional<Item>& scal, std::vector<double> defaults) {
    if (!scal)
        return defaults;
    const std::size_t n = defaults.size();
    const std::size_t width = scal->type == 's' || scal->type == 'S' ? 2 : 4;
    const std::size_t count = scal->data.size() / width;
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<double> s = Number(*scal, count >= n ? i : 0);
        if (!s || !(*s != 0) || !std::isfinite(*s))
            return std::nullopt;
        defaults[i] = *s;
    }
    return defaults;
}

// A stream's items of interest, in the order met.
struct Stream {
    std::optional<Item> gps5, gps9, glpi, scal, gpsu, type;
    std::optional<double> fixKind;
};

Stream ReadStream(std::string_view data) {
    Stream s;
    ForEachItem(data, [&](const Item& item) {
        if (item.key == FourCc("GPS5"))
            s.gps5 = item;
        else if (item.key == FourCc("GPS9"))
            s.gps9 = item;
        else if (item.key == FourCc("GLPI"))
            s.glpi = item;
        else if (item.key == FourCc("SCAL"))
            s.scal = item;
        else if (item.key == FourCc("GPSU"))
            s.gpsu = item;
        else if (item.key == FourCc("TYPE") && item.type == 'c')
            s.type = item;
        else if (item.key == FourCc("GPSF"))
            s.fixKind = Number(item, 0);
    });
    return s;
}

void ParseGps5(const Stream& s, std::vector<GpsFix>& fixes) {
    const std::optional<Item>& gps5 = s.gps5;
    if (!gps5 || !s.gpsu || gps5->structSize != 20 || gps5->repeat == 0 || gps5->type != 'l')
        return;
    if (s.fixKind && *s.fixKind < 2)
        return; // the receiver had no fix in this second
    const auto scale = Scales(s.scal, {1, 1, 1, 1, 1});
    if (!scale)
        return;
    GpsFix fix;
    fix.seconds = GpsuSeconds(s.gpsu->data);
    fix.dated = true;
    fix.latitude = *Number(*gps5, 0) / (*scale)[0];
    fix.longitude = *Number(*gps5, 1) / (*scale)[1];
    fix.altitudeMetres = *Number(*gps5, 2) / (*scale)[2];
    fix.speedKmh = *Number(*gps5, 3) / (*scale)[3] * 3.6;
    if (std::isfinite(fix.seconds))
        fixes.push_back(fix);
}

// Entries come several a second: of one sample's, the first of each second is kept, as the
// track holds one fix a second.
void KeepOneASecond(const GpsFix& fix, std::vector<GpsFix>& fixes, std::size_t firstOfSample) {
    if (fixes.size() > firstOfSample && std::floor(fixes.back().seconds) >= std::floor(fix.seconds))
        return;
    fixes.push_back(fix);
}

// HERO11 and later: latitude, longitude, altitude, 2D and 3D speed, days since 2000,
// seconds of the day, DOP and the kind of fix, each entry timed on its own.
void ParseGps9(const Stream& s, std::vector<GpsFix>& fixes) {
    const std::string_view type = s.type ? s.type->data : std::string_view("lllllllSS");
    if (!s.gps9 || s.gps9->type != '?' || s.gps9->structSize == 0 ||
        type.substr(0, type.find('\0')) != "lllllllSS")
        return;
    const auto scale = Scales(s.scal, {1e7, 1e7, 1000, 1000, 100, 1, 1000, 100, 1});
    if (!scale)
        return;
    const std::size_t first = fixes.size();
    for (std::size_t i = 0; i < s.gps9->repeat; ++i) {
        const auto raw = ComplexEntry(*s.gps9, "lllllllSS", i);
        if (!raw)
            return;
        std::vector<double> v(raw->size());
        for (std::size_t k = 0; k < v.size(); ++k)
            v[k] = (*raw)[k] / (*scale)[k];
        if ((*raw)[8] < 2)
            continue; // no fix at this entry
        GpsFix fix;
        constexpr double kYear2000 = 946684800;
        fix.seconds = kYear2000 + std::floor(v[5]) * 86400 + v[6];
        if (!(v[5] >= 0 && v[5] < 80 * 366 && v[6] >= 0 && v[6] < 86401))
            continue;
        fix.dated = true;
        fix.latitude = v[0];
        fix.longitude = v[1];
        fix.altitudeMetres = v[2];
        fix.speedKmh = v[3] * 3.6;
        KeepOneASecond(fix, fixes, first);
    }
}

// The Karma drone: milliseconds since boot, latitude and longitude, altitude, relative
// altitude, three speeds and the heading. The UTC of boot comes from SYST.
void ParseGlpi(const Stream& s, const std::optional<GpmfClock>& clock, std::vector<GpsFix>& fixes) {
    const std::string_view type = s.type ? s.type->data : std::string_view("LllllsssS");
    if (!s.glpi || s.glpi->type != '?' || type.substr(0, type.find('\0')) != "LllllsssS")
        return;
    const auto scale = Scales(s.scal, {1000, 1e7, 1e7, 1000, 1000, 100, 100, 100, 100});
    if (!scale)
        return;
    const std::size_t first = fixes.size();
    for (std::size_t i = 0; i < s.glpi->repeat; ++i) {
        const auto raw = ComplexEntry(*s.glpi, "LllllsssS", i);
        if (!raw)
            return;
        GpsFix fix;
        // The time since boot is in milliseconds whatever its scale says.
        const double bootMs = (*raw)[0];
        if (clock) {
            fix.seconds = (clock->utcMs + (bootMs - clock->systemUs / 1000)) / 1000;
            fix.dated = true;
        } else {
            fix.seconds = bootMs / 1000;
        }
        fix.latitude = (*raw)[1] / (*scale)[1];
        fix.longitude = (*raw)[2] / (*scale)[2];
        fix.altitudeMetres = (*raw)[3] / (*scale)[3];
        fix.speedKmh = std::hypot((*raw)[5] / (*scale)[5], (*raw)[6] / (*scale)[6]) * 3.6;
        fix.courseDegrees = (*raw)[8] / (*scale)[8];
        KeepOneASecond(fix, fixes, first);
    }
}

// SYST: the system's clock (microseconds since boot) and UTC in milliseconds, read at
// the same moment, as two u64 ('J') values.
std::optional<GpmfClock> ReadClock(const Item& item) {
    if (item.data.size() < 16 || (item.type != 'J' && item.type != '?'))
        return std::nullopt;
    const double first = double(U64Be(item.data.data()));
    const double second = double(U64Be(item.data.data() + 8));
    // UTC in milliseconds lies between 1980 and 2200; the system clock would have to run
    // for ten years to come near that, so the two cannot be mistaken for each other.
    auto isUtc = [](double ms) { return ms >= 315532800e3 && ms < 7258118400e3; };
    if (isUtc(second) && !isUtc(first))
        return GpmfClock{first, second};
    if (isUtc(first) && !isUtc(second))
        return GpmfClock{second, first};
    return std::nullopt;
}

void FindClock(std::string_view data, int depth, std::optional<GpmfClock>& clock) {
    if (depth > kMaxDepth)
        return;
    ForEachItem(data, [&](const Item& item) {
        if (item.key == FourCc("SYST")) {
            if (auto c = ReadClock(item))
                clock = c;
        } else if (item.type == 0) {
            FindClock(item.data, depth + 1, clock);
        }
    });
}

struct SampleFixes {
    std::vector<GpsFix> gps5, gps9, glpi;
    std::vector<GpsAcceleration> accl; // the sample's accelerometer readings, in g
};

constexpr double kStandardGravity = 9.80665; // m/s² in a g

// ACCL: the accelerometer in m/s² (gravity included), int16 entries of three over SCAL
// (one divisor for all, or one each), about 200 a second. Each entry is taken as Z, X, Y
// of the camera's axes, the order of the cameras from HERO5 on; ORIN, which HERO8 and
// later may add to say the order, is not read.
void ParseAccl(std::string_view stream, std::vector<GpsAcceleration>& readings) {
    std::optional<Item> accl, scal;
    ForEachItem(stream, [&](const Item& item) {
        if (item.key == FourCc("ACCL"))
            accl = item;
        else if (item.key == FourCc("SCAL"))
            scal = item;
    });
    if (!accl || accl->type != 's' || accl->structSize != 6)
        return;
    const auto scale = Scales(scal, {1, 1, 1});
    if (!scale)
        return;
    for (std::size_t i = 0; i < accl->repeat; ++i) {
        const std::optional<double> z = Number(*accl, 3 * i), x = Number(*accl, 3 * i + 1),
                                    y = Number(*accl, 3 * i + 2);
        if (!x || !y || !z)
            return;
        readings.push_back({float(*x / (*scale)[1] / kStandardGravity),
                            float(*y / (*scale)[2] / kStandardGravity),
                            float(*z / (*scale)[0] / kStandardGravity)});
    }
}

// The sample's readings shared out evenly among its fixes, in order: a sample covers
// about a second, and so does the fix it gives.
void AttachReadings(const std::vector<GpsAcceleration>& readings, std::vector<GpsFix>& fixes) {
    if (readings.empty() || fixes.empty())
        return;
    const std::size_t m = fixes.size(), n = readings.size();
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t from = j * n / m, to = (j + 1) * n / m;
        if (to <= from)
            continue;
        GpsFix& fix = fixes[j];
        const std::size_t keep = std::min(to - from, kMaxReadingsPerFix);
        for (std::size_t k = 0; k < keep; ++k)
            fix.readings.push_back(readings[from + k * (to - from) / keep]);
        fix.hasAcceleration = true;
        fix.acceleration = fix.readings.front();
    }
}

void ParseContainer(std::string_view data, int depth, const std::optional<GpmfClock>& clock,
                    SampleFixes& fixes) {
    if (depth > kMaxDepth)
        return;
    ForEachItem(data, [&](const Item& item) {
        if (item.type != 0)
            return;
        if (item.key == FourCc("STRM")) {
            const Stream s = ReadStream(item.data);
            ParseGps5(s, fixes.gps5);
            ParseGps9(s, fixes.gps9);
            ParseGlpi(s, clock, fixes.glpi);
            ParseAccl(item.data, fixes.accl);
        } else {
            ParseContainer(item.data, depth + 1, clock, fixes);
        }
    });
}

} // namespace

std::vector<GpsFix> ParseGpmfSample(std::string_view sample, std::optional<GpmfClock>* clock, GpmfGps* kind) {
    std::optional<GpmfClock> ownClock;
    std::optional<GpmfClock>& systemClock = clock ? *clock : ownClock;
    FindClock(sample, 0, systemClock);
    SampleFixes fixes;
    ParseContainer(sample, 0, systemClock, fixes);
    // A camera that writes GPS9 writes GPS5 beside it for older readers: the same fixes.
    std::vector<GpsFix>& chosen = !fixes.gps5.empty()   ? fixes.gps5
                                  : !fixes.gps9.empty() ? fixes.gps9
                                                        : fixes.glpi;
    if (kind && !chosen.empty())
        *kind = &chosen == &fixes.gps5   ? GpmfGps::kGps5
                : &chosen == &fixes.gps9 ? GpmfGps::kGps9
                                         : GpmfGps::kGlpi;
    AttachReadings(fixes.accl, chosen);
    return std::move(chosen);
}

std::vector<GpsFix> ReadGpmf(const CByteSource& bytes, const Mp4Box& moov, GpmfGps* kind) {
    std::vector<GpsFix> fixes;
    const std::optional<Mp4Box> stbl = FindTrackOfFormat(bytes, moov, FourCc("gpmd"));
    if (!stbl)
        return fixes;
    std::uint64_t budget = kMaxGpmfBytes;
    // SYST is written once in a while; it holds for the samples after it.
    std::optional<GpmfClock> clock;
    for (const Mp4Sample& sample : ReadSampleTable(bytes, *stbl)) {
        if (sample.size > kMaxGpmfSample || sample.size > budget)
            continue;
        const std::string data = bytes.ReadString(sample.offset, sample.size);
        budget -= sample.size;
        for (const GpsFix& fix : ParseGpmfSample(data, &clock, kind))
            fixes.push_back(fix);
    }
    return fixes;
}
