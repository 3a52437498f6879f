// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/export/TrackExport.h"

#include "base/FileReplacement.h"
#include "base/Utf8.h"
#include "gps/TrackSpeed.h"
#include "gps/export/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// One fix as it is exported; NaN where the source does not know a value.
struct ExportFix {
    // Always finite and never both 0, since PartFixes drops any record whose position is not
    // finite or is exactly 0,0.
    double latitude, longitude;
    // Empty for every fix of a track that does not know the date and time, which is what
    // FixUnixSeconds reports then.
    std::optional<std::int64_t> unixSeconds;
    double speedKmh, altitudeMetres, headingDegrees;
};

// Positions must match exactly. The time is compared only when both fixes have one, so two fixes
// at the same spot count as the same when either has no date.
bool SameFix(const ExportFix& a, const ExportFix& b) {
    return a.latitude == b.latitude && a.longitude == b.longitude &&
           (!a.unixSeconds || !b.unixSeconds || *a.unixSeconds == *b.unixSeconds);
}

// A camera repeats the last fix or two of a clip at the start of the next one.
constexpr std::size_t kRepeatedAtBoundary = 2;

// Gives one track's fixes in record order, skipping records without a position of their own.
// speeds is indexed by record, not by fix, so it always holds track.count entries, all NaN when no
// speed is wanted.
std::vector<ExportFix> PartFixes(const CGpsTrack& track, bool withSpeed) {
    std::vector<ExportFix> fixes;
    if (!track.records || track.count <= 0)
        return fixes;
    // Only the CSV has speeds; deriving them costs more than writing the rest.
    const std::vector<double> speeds =
        withSpeed ? TrackSpeedsKmh(track) : std::vector<double>(std::size_t(track.count), NAN);
    fixes.reserve(std::size_t(track.count));
    for (int i = 0; i < track.count; ++i) {
        const GpsRecord& r = track.records[i];
        // The text log holds (0, 0) until the receiver has its first fix, and a line that
        // gave no fix only repeats the position before it.
        if ((r.latitude == 0 && r.longitude == 0) || !std::isfinite(r.latitude) ||
            !std::isfinite(r.longitude) || !track.HasOwnFix(i))
            continue;
        // Altitude and course sit in channel2 and channel3 in hundredths: a channel2 of 12345
        // exports as 123.45 m.
        fixes.push_back({r.latitude, r.longitude, FixUnixSeconds(track, i), speeds[std::size_t(i)],
                         (track.knows & kKnowsAltitude) ? r.channel2 / 100.0 : NAN,
                         (track.knows & kKnowsCourse) ? r.channel3 / 100.0 : NAN});
    }
    return fixes;
}

struct Segment {
    // Points at the part's name, so the parts must outlive the segments built from them.
    const std::string* name;
    std::vector<ExportFix> fixes;
    bool hasAltitude;
    // The times are the camera's own clock, whose zone nobody knows: written without one.
    bool cameraLocalTime;
};

// Makes one segment per part that has a track. At the start of each part, up to
// kRepeatedAtBoundary fixes are dropped while each equals one of the last kRepeatedAtBoundary
// fixes of the segment before. A part left with no fixes makes no segment, and previous keeps
// pointing at the last segment kept.
std::vector<Segment> Collect(const std::vector<ExportPart>& parts, bool withSpeed) {
    std::vector<Segment> segments;
    const std::vector<ExportFix>* previous = nullptr;
    for (const ExportPart& part : parts) {
        if (!part.track)
            continue;
        std::vector<ExportFix> fixes = PartFixes(*part.track, withSpeed);
        if (previous && !previous->empty()) {
            std::size_t skip = 0;
            const std::size_t tail = std::min(previous->size(), kRepeatedAtBoundary);
            // Trimming stops at the first fix that is no repeat. If the segment before ends A, B
            // and this part starts B, C, then B goes and C stays, so skip is 1.
            while (skip < std::min(fixes.size(), kRepeatedAtBoundary)) {
                bool repeated = false;
                for (std::size_t k = previous->size() - tail; k < previous->size(); ++k)
                    repeated = repeated || SameFix(fixes[skip], (*previous)[k]);
                if (!repeated)
                    break;
                ++skip;
            }
            fixes.erase(fixes.begin(), fixes.begin() + std::ptrdiff_t(skip));
        }
        if (fixes.empty())
            continue;
        segments.push_back({&part.name, std::move(fixes), (part.track->knows & kKnowsAltitude) != 0,
                            part.track->cameraLocalTime});
        // Taken again after every push_back, because growing segments moves its elements, and an
        // older pointer would no longer point into the vector.
        previous = &segments.back().fixes;
    }
    return segments;
}

// Builds the whole export in one string. Take moves it out, so it is called once, at the end.
class Text {
public:
    Text& operator<<(std::string_view s) {
        m_text.append(s);
        return *this;
    }
    Text& Fixed(double value, int decimals) {
        char buffer[kDecimalTextMax];
        m_text.append(buffer, WriteDecimal(value, decimals, buffer));
        return *this;
    }
    // An xsd:dateTime: with the "Z" of UTC, or with no zone at all for a camera's own clock.
    Text& Time(std::int64_t unixSeconds, bool cameraLocalTime) {
        char buffer[32];
        std::size_t n = WriteIsoUtc(unixSeconds, buffer);
        // Dropping the final Z turns hh:mm:ssZ into hh:mm:ss, a time with no zone.
        if (cameraLocalTime && n > 0 && buffer[n - 1] == 'Z')
            --n;
        m_text.append(buffer, n);
        return *this;
    }
    // Text for XML content or a quoted attribute; bytes that are not UTF-8 become U+FFFD.
    Text& Xml(std::string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            const char c = s[i];
            const Utf8Char u = DecodeUtf8(s, i);
            // c is the first byte of the sequence, so the ASCII checks below match only
            // single-byte characters. Control characters other than tab, line breaks included,
            // become U+FFFD.
            if (!u.valid || (u.value < 0x20 && c != '\t'))
                AppendUtf8(m_text, 0xFFFD);
            else if (c == '&')
                m_text += "&amp;";
            else if (c == '<')
                m_text += "&lt;";
            else if (c == '>')
                m_text += "&gt;";
            else if (c == '"')
                m_text += "&quot;";
            else
                AppendUtf8(m_text, u.value);
        }
        return *this;
    }
    // A JSON string literal; bytes that are not UTF-8 become U+FFFD.
    Text& Json(std::string_view s) {
        m_text += '"';
        for (std::size_t i = 0; i < s.size();) {
            const Utf8Char u = DecodeUtf8(s, i);
            if (!u.valid) {
                AppendUtf8(m_text, 0xFFFD);
            } else if (u.value == '"' || u.value == '\\') {
                m_text += '\\';
                m_text += char(u.value);
            } else if (u.value < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(u.value));
                m_text += buffer;
            } else {
                AppendUtf8(m_text, u.value);
            }
        }
        m_text += '"';
        return *this;
    }
    std::string Take() { return std::move(m_text); }
    void Reserve(std::size_t n) { m_text.reserve(n); }

private:
    std::string m_text;
};

void WriteGpx(Text& out, const std::vector<Segment>& segments) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"Rovana\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
           "  <trk>\n";
    // The track is named after the first segment. With no segments the GPX still holds an empty
    // trk.
    if (!segments.empty())
        out << "    <name>", out.Xml(*segments.front().name) << "</name>\n";
    for (const Segment& segment : segments) {
        out << "    <trkseg>\n";
        for (const ExportFix& fix : segment.fixes) {
            out << "      <trkpt lat=\"";
            out.Fixed(fix.latitude, 7) << "\" lon=\"";
            out.Fixed(fix.longitude, 7) << "\">";
            // ele and time are left out of a point where they are unknown.
            if (std::isfinite(fix.altitudeMetres))
                out << "<ele>", out.Fixed(fix.altitudeMetres, 2) << "</ele>";
            if (fix.unixSeconds)
                out << "<time>", out.Time(*fix.unixSeconds, segment.cameraLocalTime) << "</time>";
            out << "</trkpt>\n";
        }
        out << "    </trkseg>\n";
    }
    out << "  </trk>\n</gpx>\n";
}

void WriteGeoJson(Text& out, const std::vector<Segment>& segments) {
    out << "{\"type\":\"FeatureCollection\",\"features\":[";
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const Segment& segment = segments[s];
        // A line needs two positions: a clip with a single fix is a point.
        const bool line = segment.fixes.size() > 1;
        out << (s ? ",\n" : "\n") << "{\"type\":\"Feature\",\"properties\":{\"name\":";
        out.Json(*segment.name) << "},\"geometry\":{\"type\":\"" << (line ? "LineString" : "Point")
                                << "\",\"coordinates\":" << (line ? "[" : "");
        for (std::size_t i = 0; i < segment.fixes.size(); ++i) {
            const ExportFix& fix = segment.fixes[i];
            out << (i ? ",[" : "[");
            // Each position is written longitude first, then latitude, then the altitude where
            // known.
            out.Fixed(fix.longitude, 7) << ",";
            out.Fixed(fix.latitude, 7);
            // hasAltitude holds per segment. When its track knows the altitude, every fix kept has
            // a finite one from channel2.
            if (segment.hasAltitude)
                out << ",", out.Fixed(fix.altitudeMetres, 2);
            out << "]";
        }
        out << (line ? "]" : "") << "}}";
    }
    out << "\n]}\n";
}

void WriteKml(Text& out, const std::vector<Segment>& segments) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n";
    for (const Segment& segment : segments) {
        const bool line = segment.fixes.size() > 1;
        out << "<Placemark><name>", out.Xml(*segment.name)
                                        << "</name>" << (line ? "<LineString>" : "<Point>");
        // Absolute mode takes the heights as above sea level rather than placing the points on the
        // ground.
        if (segment.hasAltitude)
            out << "<altitudeMode>absolute</altitudeMode>";
        out << "<coordinates>\n";
        for (const ExportFix& fix : segment.fixes) {
            out.Fixed(fix.longitude, 7) << ",";
            out.Fixed(fix.latitude, 7);
            if (segment.hasAltitude)
                out << ",", out.Fixed(fix.altitudeMetres, 2);
            out << "\n";
        }
        out << "</coordinates>" << (line ? "</LineString>" : "</Point>") << "</Placemark>\n";
    }
    out << "</Document>\n</kml>\n";
}

void WriteCsv(Text& out, const std::vector<Segment>& segments) {
    out << "time,latitude,longitude,speed_kmh,altitude_m,heading_deg\n";
    // An unknown value leaves its field empty, so every row keeps its six columns.
    auto optional = [&out](double value) {
        if (std::isfinite(value))
            out.Fixed(value, 2);
    };
    for (const Segment& segment : segments) {
        for (const ExportFix& fix : segment.fixes) {
            // Without a date and time the first column stays empty.
            if (fix.unixSeconds)
                out.Time(*fix.unixSeconds, segment.cameraLocalTime);
            out << ",";
            out.Fixed(fix.latitude, 7) << ",";
            out.Fixed(fix.longitude, 7) << ",";
            optional(fix.speedKmh);
            out << ",";
            optional(fix.altitudeMetres);
            out << ",";
            optional(fix.headingDegrees);
            out << "\n";
        }
    }
}

} // namespace

std::size_t CountExportedFixes(const std::vector<ExportPart>& parts) {
    std::size_t count = 0;
    // Speeds do not change which fixes are kept, so they are not derived just to count.
    for (const Segment& segment : Collect(parts, false))
        count += segment.fixes.size();
    return count;
}

std::string TrackExportText(const std::vector<ExportPart>& parts, ExportFormat format) {
    // Only the CSV writes speeds, so only it pays for deriving them.
    const std::vector<Segment> segments = Collect(parts, format == ExportFormat::Csv);
    Text out;
    std::size_t fixes = 0;
    for (const Segment& segment : segments)
        fixes += segment.fixes.size();
    // A GPX point with height and time takes about 110 bytes; the other formats less.
    out.Reserve(256 + fixes * 128);
    switch (format) {
    case ExportFormat::Gpx:
        WriteGpx(out, segments);
        break;
    case ExportFormat::GeoJson:
        WriteGeoJson(out, segments);
        break;
    case ExportFormat::Kml:
        WriteKml(out, segments);
        break;
    case ExportFormat::Csv:
        WriteCsv(out, segments);
        break;
    }
    return out.Take();
}

bool WriteTrackExport(const std::vector<ExportPart>& parts, ExportFormat format, const std::string& outPath,
                      std::string& error) {
    error.clear();
    if (outPath.empty()) {
        error = "the export needs a file name";
        return false;
    }
    // The text is built in full before the file is opened.
    const std::string text = TrackExportText(parts, format);
    CFileReplacement file(outPath);
    if (!file.IsOpen()) {
        // The message is the system's text for the error code the file reports.
        error = std::strerror(file.Error());
        return false;
    }
    file.Write(text);
    if (!file.Commit()) {
        error = std::strerror(file.Error());
        return false;
    }
    return true;
}

// Names must match exactly, in lower case. On false, format is left as it was.
bool ParseExportFormat(const std::string& name, ExportFormat& format) {
    if (name == "gpx")
        format = ExportFormat::Gpx;
    else if (name == "geojson")
        format = ExportFormat::GeoJson;
    else if (name == "kml")
        format = ExportFormat::Kml;
    else if (name == "csv")
        format = ExportFormat::Csv;
    else
        return false;
    return true;
}

bool ExportFormatOfPath(const std::string& path, ExportFormat& format) {
    // The name starts after the last '/', or at 0 when there is none.
    const std::size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const std::size_t dot = path.rfind('.');
    // A name that begins with its only dot (".gpx") is a hidden file's name, not a format.
    if (dot == std::string::npos || dot <= nameStart)
        return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == "json")
        extension = "geojson";
    return ParseExportFormat(extension, format);
}
