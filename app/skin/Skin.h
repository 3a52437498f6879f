// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The player's look: a skin file is a Qt style sheet that dresses a window. Four entry
// points, called in this order: start the skin layer for the program, load the skin file,
// dress a window with one of the skin's schemes, and hand over the meter control. Each
// returns nonzero on success; the player relies on none of the results. Without a loaded
// skin, windows keep the toolkit's own look.
int SkinStart(const char* applicationName, int reserved1, int reserved2);
// Loads the skin file at path (relative to the current folder). A file that cannot be read,
// is empty, too large, or is not text leaves no skin loaded.
int SkinLoad(const char* path);
// Dresses window with the loaded skin, and gives the whole program the skin's palette
// (SkinPalette), so that every dialog and list looks as the window does. The scheme names
// the kind of window ("Dialog").
int SkinDressWindow(QWidget* window, const char* scheme);
// The meter control takes the skin's look of its own: the player's meter is never shown,
// so this only remembers it.
int SkinAttachMeter(QWidget* control);

// The style sheet that SkinLoad loaded; empty when none is.
const char* SkinLoadedStyleSheet();
// Forgets the loaded skin (for tests that load several).
void SkinUnload();
