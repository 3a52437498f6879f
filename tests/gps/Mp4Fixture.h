// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Boxes and movies built in code for the embedded-GPS tests: a real movie that ffmpeg
// makes, with GPS boxes put where the cameras put them.
namespace fixture {

std::string U8(unsigned v);
std::string U16Be(unsigned v);
std::string U32Be(std::uint32_t v);
std::string U64Be(std::uint64_t v);
std::string U16Le(unsigned v);
std::string U32Le(std::uint32_t v);
std::string F32Le(float v);
std::string F64Le(double v);

// A box: 32-bit size, type, payload.
std::string Box(std::string_view type, std::string_view payload);
// A full box: version 0, flags, payload.
std::string FullBox(std::string_view type, std::uint32_t flags, std::string_view payload);

// One fix as a camera would log it, for building every format from the same truth.
struct TruthFix {
    int year, month, day, hour, minute, second;
    double latitude, longitude; // degrees, signed
    double speedKmh, courseDegrees, altitudeMetres;
    double UnixSeconds() const;
};

// A short drive south-west of the equator's crossing, one fix a second (sign changes,
// minutes near 60 and a zero-padded degree field included).
std::vector<TruthFix> SampleDrive(int count, double latitude = 22.533333, double longitude = 114.05);

// Degrees as DDDmm.mmmm (sign kept).
double DegreeMinutes(double degrees);

// A classic freeGPS block of blockSize bytes (at least 92) for the fix; status 'V' for a
// void record; fullYear writes 2015 instead of 15.
std::string FreeGpsBlock(const TruthFix& fix, std::size_t blockSize, char status = 'A',
                         bool fullYear = false);

// The 32-byte gps0 record of a fix.
std::string Gps0Record(const TruthFix& fix);

// One GPMF sample: DEVC > STRM with GPSF 3, GPSU, SCAL and one GPS5 entry.
std::string GpmfSample(const TruthFix& fix, int gpsFix = 3);

// One GPMF device with an accelerometer stream: SCAL, then ACCL entries of Z, X, Y in m/s²
// times scale.
std::string GpmfAccelerometer(const std::vector<std::array<double, 3>>& zxy, int scale);
// A small real movie made by ffmpeg once per test program: ftyp, free, mdat, moov.
const std::string& BaseMovie();

// The base movie with boxes added: afterMvhd inside moov right after mvhd (where the
// cameras put their `gps ` box), moovEnd at the end of moov (a track), and tail after
// moov. Each is given the file offset at which the tail will begin, and must not change
// its size with it.
using OffsetPart = std::function<std::string(std::uint64_t tailOffset)>;
std::string SpliceMovie(const OffsetPart& afterMvhd, const OffsetPart& moovEnd, const OffsetPart& tail);

// Movies of each embedded kind, from the fixes.
std::string FreeGpsMovie(const std::vector<TruthFix>& fixes, std::size_t blockSize, bool fullYear = false,
                         const std::vector<int>& voidIndexes = {});
std::string Gps0Movie(const std::vector<TruthFix>& fixes, const std::string& gsen = {});
std::string GpmfMovie(const std::vector<TruthFix>& fixes);

// The base movie with one more track: the handler type of its media (e.g. "meta"), the
// format of its sample description (e.g. "ssmd") and its samples, which lie in an mdat
// after moov, one chunk each; handlerName is the name its hdlr gives.
std::string SampleTrackMovie(const std::string& handler, const std::string& format,
                             const std::vector<std::string>& samples,
                             const std::string& handlerName = "Camera data");

// NMEA sentence with its checksum (body without '$' and '*').
std::string NmeaSentence(const std::string& body);
// RMC then GGA for each second, or GGA first.
std::string NmeaOf(const std::vector<TruthFix>& fixes, bool ggaFirst = false);
std::string GpxOf(const std::vector<TruthFix>& fixes);

} // namespace fixture
