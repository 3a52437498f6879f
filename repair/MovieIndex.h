// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "repair/MdatWalk.h"
#include "repair/ReferenceMovie.h"

#include <cstdint>
#include <vector>

// The index (moov) of the repaired movie: the reference's track descriptions with sample
// tables that describe the samples found. shift is added to every offset found in the cut
// file to give its offset in the new one.
std::vector<std::uint8_t> BuildMovieIndex(const ReferenceMovie& reference, const FoundSamples& found,
                                          std::int64_t shift);
