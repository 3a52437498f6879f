// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/gps/Mp4Fixture.h"

#include <string>
#include <vector>

// Movies whose GPS lies in the samples of a timed-metadata track, built in code over the
// real base movie, and the samples of each camera that writes one.
namespace fixture {

// SigmaStar: the 40-byte sample of a fix; without a fix, the no-fix coordinates and the
// camera's local time (localOffsetHours from UTC) with a month counted from 0.
std::string SsmdSample(const TruthFix& fix, bool hasFix = true, int localOffsetHours = 3);

// Thinkware: a u16 big-endian length and the text of ';'-separated segments.
std::string ThinkwareSample(const std::string& text);
// The RMC sentence of a fix as Thinkware writes it: no '$', a checksum.
std::string ThinkwareRmc(const TruthFix& fix);

// Vueroid: the 72-byte sample of a fix on the camera's clock (seconds since 1970 of its
// local time), with its G-sensor reading.
std::string VueroidSample(const TruthFix& fix, std::uint32_t cameraClock, float gx, float gy, float gz);

// GoPro: a GPMF sample whose stream holds GPS9 entries for the fixes (fix kind gpsFix).
std::string Gps9Sample(const std::vector<TruthFix>& fixes, int gpsFix = 3);
// The Karma drone: a GPMF sample whose position stream holds GLPI entries timed bootMs
// milliseconds after boot; with a SYST stream when systemUs is not negative.
std::string GlpiSample(const std::vector<TruthFix>& fixes, const std::vector<std::uint32_t>& bootMs,
                       long long systemUs = -1, std::uint64_t utcMs = 0);

// A Karma movie of one GLPI entry a sample with a SYST in each, the fixes a quarter of a
// second past their truth's second (exiftool prints a time without fraction wrongly).
std::string KarmaMovie(const std::vector<TruthFix>& fixes);

} // namespace fixture
