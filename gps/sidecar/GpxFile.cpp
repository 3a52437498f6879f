// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/sidecar/GpxFile.h"

#include "gps/LogNumber.h"

#include <cmath>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool Digits(std::string_view s, std::size_t at, std::size_t n, int& value) {
    if (at + n > s.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (!IsDigit(s[i]))
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsLogSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsLogSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A number written as a decimal (what GPX allows), or NaN.
double Decimal(std::string_view s) {
    s = Trim(s);
    if (s.empty())
        return NAN;
    for (char c : s)
        if (!IsDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return NAN;
    return ParseLogNumber(s);
}

// The value of attribute name="..." (or '...') within a start tag.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        const bool startsWord = pos > 0 && IsLogSpace(tag[pos - 1]);
        std::size_t p = pos + name.size();
        pos = p;
        if (!startsWord)
            continue;
        while (p < tag.size() && IsLogSpace(tag[p]))
            ++p;
        if (p >= tag.size() || tag[p] != '=')
            continue;
        ++p;
        while (p < tag.size() && IsLogSpace(tag[p]))
            ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\''))
            continue;
        const std::size_t close = tag.find(tag[p], p + 1);
        if (close == std::string_view::npos)
            return {};
        return tag.substr(p + 1, close - p - 1);
    }
    return {};
}

// The text of the first <name>...</name> in body.
std::string_view Element(std::string_view body, std::string_view open, std::string_view close) {
    const std::size_t start = body.find(open);
    if (start == std::string_view::npos)
        return {};
    const std::size_t from = start + open.size();
    const std::size_t end = body.find(close, from);
    if (end == std::string_view::npos)
        return {};
    return body.substr(from, end - from);
}

} // namespace

double ParseIsoTime(std::string_view s) {
    s = Trim(s);
    int year, month, day, hour, minute, second;
    if (!Digits(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
        !Digits(s, 8, 2, day) || (s[10] != 'T' && s[10] != ' ') || !Digits(s, 11, 2, hour) || s[13] != ':' ||
        !Digits(s, 14, 2, minute) || s[16] != ':' || !Digits(s, 17, 2, second))
        return NAN;
    std::size_t p = 19;
    double fraction = 0;
    if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
        double scale = 0.1;
        ++p;
        if (p >= s.size() || !IsDigit(s[p]))
            return NAN;
        for (; p < s.size() && IsDigit(s[p]); ++p, scale /= 10)
            fraction += (s[p] - '0') * scale;
    }
    double offset = 0;
    if (p < s.size() && s[p] == 'Z') {
        ++p;
    } else if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        int oh, om;
        if (!Digits(s, p + 1, 2, oh) || p + 3 >= s.size() || s[p + 3] != ':' || !Digits(s, p + 4, 2, om))
            return NAN;
        offset = (s[p] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        p += 6;
    }
    if (p != s.size())
        return NAN;
    return UtcSeconds(year, month, day, hour, minute, second + fraction) - offset;
}

std::vector<GpsFix> ParseGpx(std::string_view text) {
    std::vector<GpsFix> fixes;
    std::size_t pos = 0;
    // Where the next end tag lies, searched again only once passed: a file of start tags
    // without end tags would otherwise be searched to its end once for each.
    std::size_t nextClose = 0;
    bool closeSearched = false;
    while (fixes.size() < kMaxFixes && (pos = text.find("<trkpt", pos)) != std::string_view::npos) {
        pos += 6;
        if (pos >= text.size() || !(IsLogSpace(text[pos]) || text[pos] == '>' || text[pos] == '/'))
            continue;
        const std::size_t tagEnd = text.find('>', pos);
        if (tagEnd == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(pos - 1, tagEnd - pos + 1);
        std::string_view body;
        if (text[tagEnd - 1] != '/') {
            if (!closeSearched || (nextClose != std::string_view::npos && nextClose < tagEnd)) {
                nextClose = text.find("</trkpt>", tagEnd);
                closeSearched = true;
            }
            // A point ends at its end tag, or where the next point begins.
            const std::size_t nextPoint = text.find("<trkpt", tagEnd);
            const std::size_t end = std::min(nextClose, nextPoint);
            body = text.substr(tagEnd + 1,
                               end == std::string_view::npos ? std::string_view::npos : end - tagEnd - 1);
        }
        pos = tagEnd + 1;
        GpsFix fix;
        fix.latitude = Decimal(Attribute(tag, "lat"));
        fix.longitude = Decimal(Attribute(tag, "lon"));
        fix.altitudeMetres = Decimal(Element(body, "<ele>", "</ele>"));
        fix.seconds = ParseIsoTime(Element(body, "<time>", "</time>"));
        fix.dated = std::isfinite(fix.seconds);
        if (!fix.dated)
            fix.seconds = double(fixes.size());
        fixes.push_back(fix);
    }
    return fixes;
}
