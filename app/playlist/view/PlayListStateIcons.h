// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>

// The play and pause images of the playing and the held row, drawn in the list's text
// colour: the style's own images are dark grey, lost on the dark rows.
QIcon PlayListPlayIcon(const QColor& colour);
QIcon PlayListPauseIcon(const QColor& colour);
