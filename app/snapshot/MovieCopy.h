// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The copy of the playing movie that File Save makes.

// The copy's path for the path chosen in the save dialog: ".mov" is added and the file
// name, not the folders above it, is turned to upper case ("trip" saves TRIP.MOV, "trip.mov"
// TRIP.MOV.MOV), so the copy lands in the folder the user chose. Letters beyond ASCII are
// upper-cased too; bytes that are not UTF-8 stay as they are.
std::string MovieCopyTarget(const std::string& chosen);

// Copies the regular file source to target, which must not exist yet: an existing file,
// folder or link of that name is left alone (EEXIST). The bytes are streamed, never held
// whole. The copy is on the disk, bytes and name, before this returns; a copy that fails
// part way, or cannot be synced, is removed. Returns 0, or the errno value of the failure.
int CopyMovieFile(const std::string& source, const std::string& target);
