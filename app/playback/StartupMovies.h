// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The movies named on the command line, in the order given, as absolute paths: a movie
// file as it is; a folder gives the movies inside it in name order, and a camera's card
// (a folder with DCIM inside) or its DCIM folder the movies of DCIM's subfolders. A path
// that does not exist is reported in one line on errors and skipped.
std::vector<std::string> CollectStartupMovies(const std::vector<std::string>& arguments, std::FILE* errors);

// Whether a file name ends in an extension the player takes for a movie (either case).
bool HasMovieExtension(const std::string& name);
