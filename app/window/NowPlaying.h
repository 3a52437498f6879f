// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

// What the window shows of the movie it plays, beside the picture.

// The play time beside the progress slider: "01:12 / 03:00", with the hours in front of
// both once the movie is an hour or longer ("0:59:59 / 1:02:05").
QString PlayTimeText(int elapsedSeconds, int totalSeconds);

// The window's title for the movie at path: its file name, then the program's name
// ("AMBA0003.MOV - Rovana"). The program's name alone for no movie.
QString MovieWindowTitle(const std::string& path);
