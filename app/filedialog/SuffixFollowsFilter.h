// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

// A save dialog whose name takes the extension of the filter the user picks: choosing
// "QuickTime movie (*.mov)" turns "clip.mp4" into "clip.mov", and a name typed without an
// extension gets that one. suffixOf gives the extension (no dot) of a filter's text.
void MakeSuffixFollowFilter(QFileDialog& dialog, std::function<QString(const QString& filter)> suffixOf);
