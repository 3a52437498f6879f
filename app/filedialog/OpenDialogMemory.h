// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFileDialog;

// The open dialog's folder and filter from one use to the next, in this run and the next,
// kept in the player's settings file (~/.config/rovana/rovana.conf).

// Shows the folder and selects the filter that were chosen last (the user's home folder
// and the first filter the first time); a filter the dialog no longer has is left at the
// dialog's first.
void RestoreOpenDialog(QFileDialog& dialog);

// Keeps the folder the dialog shows and the filter it has selected, once the user opened
// files with it.
void RememberOpenDialog(const QFileDialog& dialog);
