// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The creation time an MP4 or MOV movie records in its movie header (moov/mvhd), in
// seconds since 1904 as the camera's clock gave it; none when the file has no such header
// or it says 0 (not set). Only box headers are read: the media data is skipped.
std::optional<std::int64_t> ReadMovieCreationTime(const std::string& path);
