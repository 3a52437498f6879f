// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The folder of the running program's file, without a trailing "/". The map page,
// the start page and the marker image lie there, in Skin/ beside the program.
// Empty when the program's own path cannot be read.
std::string GetProgramFolder();
