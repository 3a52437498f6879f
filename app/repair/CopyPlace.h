// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Whether the repaired copy can be made at a path, asked before the repair starts so that
// the user can choose another place while there is still time.

// 0 when a new file can be made at path; else the errno value that making it would meet:
// EEXIST for a name that is taken (the copy never replaces a file), EACCES or EROFS for a
// folder that cannot be written, ENOENT or ENOTDIR for a folder that is not there.
int NewFileProblem(const std::string& path);

// True when the folder refuses new files (permissions, a read-only card or disk): a place
// elsewhere would do.
bool IsUnwritableFolder(int error);
