// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/Gpmf.h"

#include "gps/mp4/Bytes.h"
#include "gps/mp4/SampleTable.h"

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

void ParseStream(std::string_view stream, std::vector<GpsFix>& fixes) {
    std::optional<Item> gps5, scal, gpsu;
    std::optional<double> fixKind;
    ForEachItem(stream, [&](const Item& item) {
        if (item.key == FourCc("GPS5"))
            gps5 = item;
        else if (item.key == FourCc("SCAL"))
            scal = item;
        else if (item.key == FourCc("GPSU"))
            gpsu = item;
        else if (item.key == FourCc("GPSF"))
            fixKind = Number(item, 0);
    });
    if (!gps5 || !gpsu || gps5->structSize != 20 || gps5->repeat == 0 || gps5->type != 'l')
        return;
    if (fixKind && *fixKind < 2)
        return; // the receiver had no fix in this second
    double scale[5];
    for (std::size_t i = 0; i < 5; ++i) {
        // One divisor for all five values, or one each.
        const std::size_t count = scal ? scal->structSize * scal->repeat : 0;
        const std::size_t width = scal && (scal->type == 's' || scal->type == 'S') ? 2 : 4;
        const std::optional<double> s =
            scal ? Number(*scal, count / width >= 5 ? i : 0) : std::optional<double>(1);
        if (!s || !(*s != 0) || !std::isfinite(*s))
            return;
        scale[i] = *s;
    }
    GpsFix fix;
    fix.seconds = GpsuSeconds(gpsu->data);
    fix.dated = true;
    fix.latitude = *Number(*gps5, 0) / scale[0];
    fix.longitude = *Number(*gps5, 1) / scale[1];
    fix.altitudeMetres = *Number(*gps5, 2) / scale[2];
    fix.speedKmh = *Number(*gps5, 3) / scale[3] * 3.6;
    if (std::isfinite(fix.seconds))
        fixes.push_back(fix);
}

void ParseContainer(std::string_view data, int depth, std::vector<GpsFix>& fixes) {
    if (depth > kMaxDepth)
        return;
    ForEachItem(data, [&](const Item& item) {
        if (item.type != 0)
            return;
        if (item.key == FourCc("STRM"))
            ParseStream(item.data, fixes);
        else
            ParseContainer(item.data, depth + 1, fixes);
    });
}

} // namespace

std::vector<GpsFix> ParseGpmfSample(std::string_view sample) {
    std::vector<GpsFix> fixes;
    ParseContainer(sample, 0, fixes);
    return fixes;
}

std::vector<GpsFix> ReadGpmf(const CByteSource& bytes, const Mp4Box& moov) {
    std::vector<GpsFix> fixes;
    const std::optional<Mp4Box> stbl = FindTrackOfFormat(bytes, moov, FourCc("gpmd"));
    if (!stbl)
        return fixes;
    std::uint64_t budget = kMaxGpmfBytes;
    for (const Mp4Sample& sample : ReadSampleTable(bytes, *stbl)) {
        if (sample.size > kMaxGpmfSample || sample.size > budget)
            continue;
        const std::string data = bytes.ReadString(sample.offset, sample.size);
        budget -= sample.size;
        for (const GpsFix& fix : ParseGpmfSample(data))
            fixes.push_back(fix);
    }
    return fixes;
}
