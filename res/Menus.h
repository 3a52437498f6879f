// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// Menu command ids keep their numbers.
namespace MenuCommand {
inline constexpr int kPlay = 32771;
inline constexpr int kPause = 32772;
inline constexpr int kStop = 32773;
inline constexpr int kDelete = 32774;
inline constexpr int kSelectAll = 32775;
} // namespace MenuCommand

struct MenuEntry {
    const char* text; // "&" marks the mnemonic
    int command;
};

struct PopupMenu {
    int id;
    const char* title;
    std::span<const MenuEntry> entries;
};

// Menu 183: the playlist's popup, with the one popup "PlayList".
const PopupMenu& PlayListPopupMenu();

// String resources by id: 101 is the About entry's text. Empty for an id without a string.
const char* LoadResourceString(int id);
inline constexpr int IDS_ABOUTBOX = 101;
