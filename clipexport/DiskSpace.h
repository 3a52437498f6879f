// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <string>

inline constexpr std::uint64_t kUnknownSpace = std::numeric_limits<std::uint64_t>::max();

// The bytes an ordinary user may still write in the folder that would hold path;
// kUnknownSpace when the file system does not say.
std::uint64_t FreeBytesAt(const std::string& path);
