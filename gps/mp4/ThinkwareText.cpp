// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/ThinkwareText.h"

#include "gps/mp4/TrackSamples.h"
#include "gps/sidecar/NmeaLog.h"
#include "mp4/Bytes.h"

namespace {

// A subtitle sample holds a line or two of text.
constexpr std::size_t kMaxSampleBytes = 4096;
// Read no more than this of the file for the track.
constexpr std::uint64_t kMaxTrackBytes = std::uint64_t(64) << 20;

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

std::string_view Trimmed(std::string_view s) {
    // NUL counts as blank too, so padding around the text is stripped.
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\0'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string ThinkwareSampleNmea(std::string_view sample) {
    std::string nmea;
    // Too short to hold the length field: no text.
    if (sample.size() < 2)
        return nmea;
    // substr clamps the count to what is there, so a length past the sample's end takes the rest
    // of the sample.
    std::string_view text = sample.substr(2, U16Be(sample.data()));
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        std::string_view segment = Trimmed(text.substr(0, end));
        // Consumes the segment and its ';'; the last segment, without one, takes the rest.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The '$' is optional here and added back below, so "$GPRMC,..." and "GPRMC,..." give the
        // same line.
        if (!segment.empty() && segment.front() == '$')
            segment.remove_prefix(1);
        // "ttRMC,": a talker of two letters, then the sentence's name.
        if (segment.size() < 6 || !IsUpper(segment[0]) || !IsUpper(segment[1]) ||
            segment.substr(2, 4) != "RMC,")
            continue;
        const std::size_t star = segment.find('*');
        // Exactly two characters must follow the '*', so the segment ends with its checksum; the
        // checksum's value is checked later, by ParseNmea.
        if (star == std::string_view::npos || segment.size() != star + 3)
            continue;
        nmea += '$';
        nmea += segment;
        nmea += '\n';
    }
    return nmea;
}

std::vector<GpsFix> ReadThinkware(const CByteSource& bytes, const Mp4Box& moov) {
    const std::optional<Mp4Box> stbl = FindTrackOfFormat(bytes, moov, FourCc("tx3g"), FourCc("sbtl"));
    if (!stbl)
        return {};
    std::string nmea;
    // Samples under 2 bytes lack the length field; each sample is read up to 4096 bytes, and
    // returning true visits every one.
    ForEachTrackSample(bytes, *stbl, 2, kMaxSampleBytes, kMaxTrackBytes, [&](std::string_view sample) {
        nmea += ThinkwareSampleNmea(sample);
        return true;
    });
    // The lines of all samples are parsed as one text, so the reader's date and midnight count
    // carry from one sample to the next.
    return ParseNmea(nmea);
}
