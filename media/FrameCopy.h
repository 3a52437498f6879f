// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A captured frame in a buffer of its own, as the player hands frames out; size (if
// given) gets its byte count. An empty frame, or one there is no memory for, gives
// nullptr and size 0.
std::unique_ptr<std::uint8_t[]> CopyFrame(const std::vector<std::uint8_t>& frame, std::int32_t* size);
