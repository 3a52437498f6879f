// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Where the map page lies: beside the program, so that the page's relative
// "Skin/position.png" finds the skin folder there. A player installed for all users cannot
// write beside itself; its page then lies in the user's cache folder, beside a link named
// Skin that leads to the program's skin folder. When that folder cannot be made ready, the
// program folder all the same (the page's write then fails, and the map stays as it was).
std::string GetMapPageFolder();

// Rovana's folder in the user's cache: $XDG_CACHE_HOME/rovana when that is an absolute
// path, else $HOME/.cache/rovana; empty without either.
std::string UserCacheFolder();

// Makes folder (and its parents, for the user alone) and in it a link named Skin to
// skinFolder, replacing a link that leads elsewhere (an earlier installation's). False when
// the folder cannot be made, or when something other than a link is named Skin there: a
// user's own file is never touched.
bool PrepareMapPageFolder(const std::string& folder, const std::string& skinFolder);
