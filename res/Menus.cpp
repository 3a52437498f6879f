// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/Menus.h"

namespace {

constexpr MenuEntry kPlayListEntries[] = {
    {"&Play", MenuCommand::kPlay},
    {"&Pause", MenuCommand::kPause},
    {"&Stop", MenuCommand::kStop},
    {"&Delete", MenuCommand::kDelete},
    {"Select &All", MenuCommand::kSelectAll},
};

// The span refers to the five entries above in place, and both live for the whole program, so the
// reference PlayListPopupMenu returns stays valid.
constexpr PopupMenu kPlayListMenu{183, "PlayList", kPlayListEntries};

} // namespace

const PopupMenu& PlayListPopupMenu() {
    return kPlayListMenu;
}

const char* LoadResourceString(int id) {
    switch (id) {
    case IDS_ABOUTBOX:
        return "About Trakello(&A)...";
    // Any other id gives an empty string, never a null pointer.
    default:
        return "";
    }
}
