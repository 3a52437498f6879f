// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QString>

#include <span>

class CRovanaDlg;
class QKeyEvent;

// The keys that desktop video players answer, in the player window. Each works the
// window's own control, so its rules hold: Space is the Play button, File Save saves only
// while a movie plays, the arrows move the sliders as a drag would.
struct PlayerShortcut {
    QKeyCombination keys;
    const char* keyName; // as the About box and the manual page write it: "Shift+Left"
    const char* does;    // what it does; rows saying the same are shown as one
    bool repeats;        // whether holding the key down repeats it
    void (*run)(CRovanaDlg& window);
};

std::span<const PlayerShortcut> PlayerShortcuts();

// Runs the shortcut of a key pressed in the window. False, and nothing done, for any
// other key, and for keys typed into a text field (an editor in the playlist, a dialog's
// field), which belong to that field.
bool TakePlayerShortcut(CRovanaDlg& window, const QKeyEvent& event);

// The window's keys, the shortcuts and those of its own key filter (Escape, Delete, the
// frame steps, G), as rows "key\twhat it does", for the About box.
QStringList PlayerKeyList();
