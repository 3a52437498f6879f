// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MediaError.h"

#include <string>

// What the user is told when a movie will not open: the file, and why, in English or
// Chinese. Empty for a movie cut short, which the window offers to repair instead, and for
// an open that succeeded.
std::string OpenFailureText(MediaError error, const std::string& path, bool chinese);
