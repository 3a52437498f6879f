// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A place in a list of chosen files: 0 for none, as the walk over a selection ends.
using POSITION = std::size_t;

// The text of an open dialog's name box, as it shows a selection of several files: each
// name in quotes, the names separated by blanks ("AMBA0001.MOV" "AMBA0002.MOV"). A text
// that is not such a list is a single name, as it stands.
//
// Returns the names, each ended by a zero character and the last followed by a second
// zero. Only a quote, blanks and a quote together separate two names, so a name may hold
// quotes and blanks of its own; empty names are left out.
std::string SplitQuotedNames(std::string_view text);

// The first name of names (as SplitQuotedNames made them), or 0 when there is none.
POSITION FirstNamePosition(std::string_view names);

// The full path of the name at position: folder + "/" + name (a name that is already an
// absolute path stays as it is). The position moves on to the next name, or becomes 0
// after the last one.
std::string NextPathName(std::string_view folder, std::string_view names, POSITION& position);
