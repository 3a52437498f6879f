// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/SsmdTrack.h"

#include "gps/mp4/TrackSamples.h"
#include "mp4/Bytes.h"

#include <cmath>

namespace {

// What the camera writes in both coordinates while the receiver has no fix.
constexpr double kNoFix = 4294967295.0;
// A sample a second: a day of them, and more, is far less than this.
constexpr std::uint64_t kMaxSsmdBytes = std::uint64_t(16) << 20;

} // namespace

std::optional<GpsFix> ParseSsmdSample(std::string_view sample) {
    if (sample.size() < kSsmdSampleSize)
        return std::nullopt;
    const char* p = sample.data();
    const double latitude = F64Le(p), longitude = F64Le(p + 8);
    if (latitude == kNoFix || longitude == kNoFix)
        return std::nullopt; // its clock is local and its month 0-based: nothing to read
    if (!(std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180))
        return std::nullopt;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    GpsFix fix;
    fix.seconds = UtcSeconds(1900 + u[22], u[23], u[24], u[25], u[26], u[27]);
    if (!std::isfinite(fix.seconds))
        return std::nullopt;
    fix.dated = true;
    fix.latitude = latitude;
    fix.longitude = longitude;
    fix.altitudeMetres = U16Le(p + 16);
    fix.speedKmh = U16Le(p + 20);
    fix.courseDegrees = u[28] * 2.0;
    return fix;
}

std::vector<GpsFix> ReadSsmd(const CByteSource& bytes, const Mp4Box& moov) {
    std::vector<GpsFix> fixes;
    const std::optional<Mp4Box> stbl = FindTrackOfFormat(bytes, moov, FourCc("ssmd"), FourCc("meta"));
    if (!stbl)
        return fixes;
    ForEachTrackSample(bytes, *stbl, kSsmdSampleSize, kSsmdSampleSize, kMaxSsmdBytes,
                       [&](std::string_view sample) {
                           if (const auto fix = ParseSsmdSample(sample))
                               fixes.push_back(*fix);
                           return true;
                       });
    return fixes;
}
