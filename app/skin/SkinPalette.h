// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

// The skin's dark scheme as the toolkit's palette (SkinColours.h): what the style sheet
// leaves to the style (buttons, fields, lists, scroll bars, menus, the dialogs' own
// controls) is drawn in it.
QPalette SkinPalette();
