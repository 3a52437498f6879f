// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/mp4/VueroidTrack.h"

#include "gps/mp4/TrackSamples.h"
#include "mp4/Bytes.h"

#include <cmath>

namespace {

// Twenty samples a second: a day of them is about 125 MB; read no more than a day.
constexpr std::uint64_t kMaxVueroidBytes = std::uint64_t(24 * 3600 * 20) * kVueroidSampleSize;

} // namespace

std::optional<GpsFix> ParseVueroidSample(std::string_view sample) {
    if (sample.size() < kVueroidSampleSize)
        return std::nullopt;
    const char* p = sample.data();
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // Each hemisphere byte must be 0 or 1; any other value and the sample is not taken as a fix.
    if (u[52] > 1 || u[53] > 1)
        return std::nullopt;
    // The values carry no sign, which bytes 52 and 53 give, so a negative or NaN value fails the
    // range check below.
    const double latitude = DegreesFromDegreeMinutes(F32Le(p + 60));
    const double longitude = DegreesFromDegreeMinutes(F32Le(p + 64));
    if (!(latitude >= 0 && latitude <= 90 && longitude >= 0 && longitude <= 180))
        return std::nullopt;
    const std::uint32_t clock = U32Le(p + 68);
    // With a clock of 0 the sample is not taken as a fix.
    if (clock == 0)
        return std::nullopt;
    GpsFix fix;
    // The camera's clock as it reads it: there is no time zone to take it to UTC with.
    fix.seconds = double(clock);
    fix.dated = true;
    fix.cameraLocalTime = true;
    // 1 gives north (or east); 0 gives the negative sign.
    fix.latitude = u[52] == 1 ? latitude : -latitude;
    fix.longitude = u[53] == 1 ? longitude : -longitude;
    // The u16 is read as signed: 0xFFF6 gives -10 metres, below sea level.
    fix.altitudeMetres = std::int16_t(U16Le(p + 54));
    const float speed = F32Le(p + 56);
    // A speed outside 0 to 2000 km/h, or NaN, leaves speedKmh as GpsFix sets it.
    if (speed >= 0 && speed < 2000)
        fix.speedKmh = speed;
    const float x = F32Le(p + 40), y = F32Le(p + 44), z = F32Le(p + 48);
    // Every axis must be finite and under 1000 g; otherwise hasAcceleration stays false and the
    // fix carries no acceleration.
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::fabs(x) < 1000 &&
        std::fabs(y) < 1000 && std::fabs(z) < 1000) {
        fix.hasAcceleration = true;
        fix.acceleration = {x, y, z};
    }
    return fix;
}

std::vector<GpsFix> ReadVueroid(const CByteSource& bytes, const Mp4Box& moov) {
    std::vector<GpsFix> fixes;
    const std::optional<Mp4Box> stbl = FindTrackOfFormat(bytes, moov, FourCc("mp4s"), FourCc("tvxt"));
    if (!stbl)
        return fixes;
    ForEachTrackSample(bytes, *stbl, kVueroidSampleSize, kVueroidSampleSize, kMaxVueroidBytes,
                       [&](std::string_view sample) {
                           const auto fix = ParseVueroidSample(sample);
                           // A fix is kept only when its clock is past the last kept one: of the
                           // twenty samples in a second only the first is taken, and a clock that
                           // steps back is passed over until it passes the last kept second again.
                           if (fix && (fixes.empty() || fix->seconds > fixes.back().seconds))
                               fixes.push_back(*fix);
                           return true;
                       });
    return fixes;
}
