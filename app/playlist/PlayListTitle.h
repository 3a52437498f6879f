// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The title a movie gets in the playlist: its file name without folder and without the
// part from the name's last "." on. None when the name is empty or starts with "."
// (a path ending in "/", a hidden file): such a path is not added.
std::optional<std::string> MakePlayListTitle(std::string_view path);
