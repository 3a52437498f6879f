// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The open dialog's filter: every movie a camera or a phone writes first, under a label that
// names each pattern in both cases (a camera writes AMBA0001.MOV), then the classic choices.
inline constexpr const char* kOpenMovieFilter =
    "Movies (*.mov *.mp4 *.avi *.mkv *.ts *.MOV *.MP4 *.AVI *.MKV *.TS)"
    "|*.mov;*.mp4;*.avi;*.mkv;*.ts;*.MOV;*.MP4;*.AVI;*.MKV;*.TS"
    "|Movie File(*.mp4)|*.mp4|Movie File(*.mov)|*.mov|All File(*.*)|*.*||";

// A file dialog's filter written the classic way, pairs of a shown text and its patterns
// ending with "||" ("Movie File(*.mov)|*.mov|All File(*.*)|*.*||"), as the name filters
// of Qt's file dialog: "shown text (patterns)", patterns separated by spaces. "*.*" means
// every file, as it does on the desktops that wrote such filters, dotless names included.
// With QFileDialog::HideNameFilterDetails the dialog shows just the text as written.
//
// With eitherCase, each letter of a pattern matches either case ("*.[mM][oO][vV]"): a
// camera writes AMBA0001.MOV and a phone clip.mov, and file names here are case-sensitive.
// A pattern that comes out the same as an earlier one of its filter is given once.
std::vector<std::string> ToQtNameFilters(std::string_view filter, bool eitherCase = false);

// One pattern as a Qt name filter matches it: "*.*" as "*", letters in either case when
// eitherCase is set (letters already inside a "[...]" set are left alone).
std::string ToQtNamePattern(std::string_view pattern, bool eitherCase);
