// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/PlayListTitle.h"

std::optional<std::string> MakePlayListTitle(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    // A "." in a folder name ("/a.b/movie") is no extension.
    const std::size_t dot = path.rfind('.');
    const std::size_t end = dot != std::string_view::npos && dot >= start ? dot : path.size();
    if (end == start) {
        return std::nullopt;
    }
    return std::string(path.substr(start, end - start));
}
