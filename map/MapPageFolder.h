// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Where the map page lies: beside the program, so that the page's relative
// "Skin/position.png" finds the skin folder there, when that folder is the user's own
// (ProgramFolderIsUsersOwn). A player installed for all users leaves its folder alone, even
// when run as root; its page then lies in the user's cache folder, beside a link named
// Skin that leads to the program's skin folder. When that folder cannot be made ready, the
// program folder all the same (the page's write then fails, and the map stays as it was).
std::string GetMapPageFolder();

// Whether the program folder is the running user's to write in: the effective user owns
// it and may write there, and it is not an installed program's folder (ending in
// lib/rovana, as an installation lays it out, or under /usr or /opt, which belong to the
// system's packages whoever owns them; root owns those too).
bool ProgramFolderIsUsersOwn(const std::string& folder);

// Rovana's folder in the user's cache: $XDG_CACHE_HOME/rovana when that is an absolute
// path, else $HOME/.cache/rovana; empty without either.
std::string UserCacheFolder();

// Makes folder (and its parents, for the user alone) and in it a link named Skin to
// skinFolder, replacing a link that leads elsewhere (an earlier installation's). False when
// the folder cannot be made, or when something other than a link is named Skin there: a
// user's own file is never touched.
bool PrepareMapPageFolder(const std::string& folder, const std::string& skinFolder);
