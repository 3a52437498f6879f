// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The last word on a repaired copy: FFmpeg opens it as a player would and decodes its first
// pictures and sounds. A copy whose index describes other pictures than its data holds (a
// reference of another size, say) fails here instead of playing as coloured noise.

// True when the movie at path opens and its first frames decode, at the size its index
// gives; false with the reason otherwise.
bool CopyDecodes(const std::string& path, std::string* reason);
