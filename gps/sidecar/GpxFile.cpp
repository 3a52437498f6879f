// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/sidecar/GpxFile.h"

#include "gps/LogNumber.h"

#include <algorithm>
#include <cmath>
#include <expat.h>
#include <memory>
#include <optional>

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

// The parser reports a namespaced name as "URI\x01local", a name in no namespace as "local".
constexpr char kNamespaceSeparator = '\x01';

// The local name of an element of GPX 1.0 or 1.1, or of a file that declares no namespace;
// empty for an element of any other namespace (a program's extensions).
std::string_view GpxName(const XML_Char* name) {
    const std::string_view full(name);
    const std::size_t separator = full.rfind(kNamespaceSeparator);
    if (separator == std::string_view::npos)
        return full;
    if (!full.starts_with("http://www.topografix.com/GPX/1/"))
        return {};
    return full.substr(separator + 1);
}

// GPX nests a few elements deep, and a program's extensions a few more. The parser keeps
// every open element, so a file of nothing but start tags would take many times its size
// in memory: reading stops at this depth.
constexpr long kMaxDepth = 256;
// Text longer than this is no number or time: what comes beyond is not kept.
constexpr std::size_t kMaxFieldText = 256;
// The text is handed to the parser this much at a time (its lengths are ints). In one
// piece where it can be: a token cut at a piece's end is parsed again from its start with
// each piece after, which made a 240 MB attribute take twenty seconds in 1 MiB pieces.
constexpr std::size_t kParseChunk = std::size_t(1) << 30;

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

class CGpxReader {
public:
    GpxTrack Read(std::string_view text) {
        const std::unique_ptr<XML_ParserStruct, ParserFree> parser(
            XML_ParserCreateNS(nullptr, kNamespaceSeparator));
        if (!parser) {
            m_result.errorLine = 1;
            m_result.error = "out of memory";
            return std::move(m_result);
        }
        m_parser = parser.get();
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &CGpxReader::OnStart, &CGpxReader::OnEnd);
        XML_SetCharacterDataHandler(m_parser, &CGpxReader::OnText);
        XML_SetEntityDeclHandler(m_parser, &CGpxReader::OnEntityDeclaration);
        bool parsed = true;
        do {
            const std::size_t n = std::min(text.size(), kParseChunk);
            const bool last = n == text.size();
            parsed = XML_Parse(m_parser, text.data(), int(n), last) == XML_STATUS_OK;
            text.remove_prefix(n);
        } while (parsed && !text.empty());
        if (!parsed) {
            m_result.errorLine = XML_GetCurrentLineNumber(m_parser);
            if (m_result.errorLine == 0)
                m_result.errorLine = 1;
            m_result.error = XML_GetErrorCode(m_parser) == XML_ERROR_ABORTED || !m_refusal.empty()
                                 ? m_refusal
                                 : XML_ErrorString(XML_GetErrorCode(m_parser));
            // The point being read when the file broke off still has its place.
            ClosePoint();
        }
        std::erase_if(m_result.segments, [](const std::vector<GpsFix>& s) { return s.empty(); });
        return std::move(m_result);
    }

private:
    enum class Field { kNone, kElevation, kTime };

    static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<CGpxReader*>(self)->Start(GpxName(name), attributes);
    }
    static void OnEnd(void* self, const XML_Char* name) {
        static_cast<CGpxReader*>(self)->End(GpxName(name));
    }
    static void OnText(void* self, const XML_Char* text, int length) {
        static_cast<CGpxReader*>(self)->Text(std::string_view(text, std::size_t(length)));
    }
    static void OnEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<CGpxReader*>(self)->Refuse("the file declares an entity, which GPX never needs");
    }

    // Stops reading, with the reason as the file's error.
    void Refuse(std::string reason) {
        if (m_refusal.empty())
            m_refusal = std::move(reason);
        XML_StopParser(m_parser, XML_FALSE);
    }

    void Start(std::string_view name, const XML_Char** attributes) {
        if (++m_depth > kMaxDepth) {
            Refuse("elements nested more than " + std::to_string(kMaxDepth) + " deep");
            return;
        }
        if (name == "trk" || name == "trkseg") {
            ClosePoint();
            m_segmentOpen = false;
            if (name == "trkseg")
                OpenSegment();
        } else if (name == "trkpt") {
            // A point whose end tag is missing ends where the next one begins.
            ClosePoint();
            if (!m_segmentOpen)
                OpenSegment();
            GpsFix fix;
            for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
                const std::string_view attribute(a[0]);
                if (attribute == "lat")
                    fix.latitude = Decimal(a[1]);
                else if (attribute == "lon")
                    fix.longitude = Decimal(a[1]);
            }
            if (!(std::fabs(fix.latitude) <= 90) || !(std::fabs(fix.longitude) <= 180))
                fix.latitude = fix.longitude = NAN;
            m_point = fix;
            m_pointDepth = m_depth;
        } else if (m_point && m_depth == m_pointDepth + 1 && (name == "ele" || name == "time")) {
            m_field = name == "ele" ? Field::kElevation : Field::kTime;
            m_text.clear();
            m_textTooLong = false;
        }
    }

    void End(std::string_view name) {
        if (m_field != Field::kNone && m_depth == m_pointDepth + 1) {
            const double value = m_textTooLong             ? NAN
                                 : m_field == Field::kTime ? ParseIsoTime(m_text)
                                                           : Decimal(m_text);
            if (m_field == Field::kTime)
                m_point->seconds = value;
            else
                m_point->altitudeMetres = value;
            m_field = Field::kNone;
        } else if (name == "trkpt" && m_point && m_depth == m_pointDepth) {
            ClosePoint();
        } else if (name == "trkseg" || name == "trk") {
            ClosePoint();
            m_segmentOpen = false;
        }
        --m_depth;
    }

    void Text(std::string_view text) {
        if (m_field == Field::kNone || m_textTooLong)
            return;
        if (m_text.size() + text.size() > kMaxFieldText)
            m_textTooLong = true;
        else
            m_text.append(text);
    }

    void OpenSegment() {
        m_result.segments.emplace_back();
        m_segmentOpen = true;
    }

    void ClosePoint() {
        if (!m_point)
            return;
        GpsFix fix = *m_point;
        m_point.reset();
        m_field = Field::kNone;
        if (m_points == kMaxFixes)
            return;
        fix.dated = std::isfinite(fix.seconds);
        if (!fix.dated)
            fix.seconds = double(m_points);
        ++m_points;
        m_result.segments.back().push_back(fix);
    }

    XML_Parser m_parser = nullptr;
    GpxTrack m_result;
    std::string m_refusal; // why reading stopped on the reader's own account
    long m_depth = 0;
    bool m_segmentOpen = false;
    std::optional<GpsFix> m_point; // the point whose end tag has not come yet
    long m_pointDepth = 0;
    Field m_field = Field::kNone;
    std::string m_text;
    bool m_textTooLong = false;
    std::size_t m_points = 0;
};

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

GpxTrack ReadGpx(std::string_view text) {
    return CGpxReader().Read(text);
}

std::vector<GpsFix> ParseGpx(std::string_view text) {
    return JoinSegments(ReadGpx(text));
}

std::vector<GpsFix> JoinSegments(GpxTrack&& gpx) {
    if (gpx.segments.size() == 1)
        return std::move(gpx.segments.front());
    std::vector<GpsFix> fixes;
    for (const std::vector<GpsFix>& segment : gpx.segments)
        fixes.insert(fixes.end(), segment.begin(), segment.end());
    return fixes;
}

std::string GpxProblem(const GpxTrack& gpx) {
    if (gpx.error.empty() && gpx.errorLine == 0)
        return {};
    return "line " + std::to_string(gpx.errorLine) + ": " + gpx.error;
}
