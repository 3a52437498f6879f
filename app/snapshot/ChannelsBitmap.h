// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// A camera's channels of one moment in one picture: the packed bitmaps the player captures
// (40-byte BITMAPINFOHEADER, then 24- or 32-bit rows without a colour table) side by side in
// the order given, each scaled to the tallest one's height and keeping its own shape, as one
// 24-bit packed bitmap. A frame that is no such bitmap is left out; empty when none is left
// or the whole would be too large for one bitmap.
std::vector<std::uint8_t> PackChannelsSideBySide(const std::vector<std::vector<std::uint8_t>>& frames);
