// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Whether two names are the same letters, upper or lower case alike (ASCII only: cameras
// name their folders and files in ASCII).
bool SameLettersAnyCase(std::string_view a, std::string_view b);
