// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The record that lies at the same fraction of the track as the play position does of
// the movie: the log is taken to span the movie evenly. Negative times read as 0, an
// unknown duration (0) selects the first record, and the end of the movie (or a position
// past it) the last record, never a spare one. -1 when the track has no records.
int SelectTrackRecord(std::int64_t positionMs, std::int64_t durationMs, int count);
