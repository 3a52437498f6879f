// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The release all of Rovana's programs belong to, as "0.1".
const char* RovanaVersion();

// What `program --version` prints: the program's name and release, its copyright and
// licence, in the form GNU programs use, ending in a line feed.
std::string VersionText(const char* program);
