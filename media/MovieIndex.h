// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// True when the file is a QuickTime/MP4 movie (it begins with an "ftyp" box) that holds
// media data but no "moov" box: the index, which a camera writes last, is missing because
// the recording was cut off (a power loss, a full card). Reads only the top-level box
// headers; false for anything it cannot read.
bool LacksMovieIndex(const std::string& path);
