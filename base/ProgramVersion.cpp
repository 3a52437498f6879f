// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ProgramVersion.h"

// The same ROVANA_VERSION is used here and in VersionText, so both report one release.
const char* RovanaVersion() {
    return ROVANA_VERSION;
}

std::string VersionText(const char* program) {
    // The std::string from program comes first, so each + appends to a string; the literals after
    // ROVANA_VERSION join into one at compile time.
    return std::string(program) + " " + ROVANA_VERSION +
           "\n"
           "Copyright (C) 2026 The Rovana developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
