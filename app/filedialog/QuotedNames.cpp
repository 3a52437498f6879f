// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filedialog/QuotedNames.h"

namespace {

constexpr char kQuote = '"';

// Only the space character separates quoted names; tabs are kept as part of a name.
bool IsBlank(char c) {
    return c == ' ';
}

// Where the blanks and the quote of a separator end when one starts at text[i], else 0.
std::size_t SeparatorEnd(std::string_view text, std::size_t i) {
    if (text[i] != kQuote) {
        return 0;
    }
    std::size_t j = i + 1;
    while (j < text.size() && IsBlank(text[j])) {
        ++j;
    }
    // A separator needs at least one blank between its quotes. In the body a.mov" "b.mov, the call
    // at the quote (i = 5) returns 8, the start of b.mov.
    return j > i + 1 && j < text.size() && text[j] == kQuote ? j + 1 : 0;
}

} // namespace

// The result is each name followed by a zero, plus one closing zero. Text that is not a quoted
// list is one name: "clip.mov" gives "clip.mov\0\0" and empty text gives "\0". The list "a.mov"
// "b.mov" gives "a.mov\0b.mov\0\0".
std::string SplitQuotedNames(std::string_view text) {
    std::string names;
    names.reserve(text.size() + 2);
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) {
        --end;
    }
    // Trailing blanks are ignored, so the closing quote is found even with blanks after it.
    const bool quotedList = end >= 2 && text[0] == kQuote && text[end - 1] == kQuote;
    if (!quotedList) {
        if (!text.empty()) {
            names.append(text);
            names += '\0';
        }
        names += '\0';
        return names;
    }
    // Between the opening and the closing quote, each separator ends a name.
    const std::string_view body = text.substr(1, end - 2);
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < body.size();) {
        if (const std::size_t next = SeparatorEnd(body, i)) {
            // Only a name with characters gets a zero, so an empty name between separators adds
            // nothing.
            if (names.size() > nameStart) {
                names += '\0';
            }
            nameStart = names.size();
            i = next;
            continue;
        }
        names += body[i++];
    }
    if (names.size() > nameStart) {
        names += '\0';
    }
    names += '\0';
    return names;
}

// A position is one more than the offset of a name's first character; 0 means there are no names.
POSITION FirstNamePosition(std::string_view names) {
    return !names.empty() && names[0] != '\0' ? 1 : 0;
}

std::string NextPathName(std::string_view folder, std::string_view names, POSITION& position) {
    if (position == 0 || position > names.size()) {
        position = 0;
        return {};
    }
    const std::size_t start = position - 1;
    std::size_t stop = names.find('\0', start);
    if (stop == std::string_view::npos) {
        stop = names.size();
    }
    const std::string_view name = names.substr(start, stop - start);
    // In "a.mov\0b.mov\0\0", position 1 reads "a.mov" and moves to 7. Position 7 reads "b.mov" and
    // sees the closing zero at 12, so it moves to 0.
    position = stop + 1 < names.size() && names[stop + 1] != '\0' ? stop + 2 : 0;

    // A name that is already an absolute path is returned without the folder.
    if (!name.empty() && name[0] == '/') {
        return std::string(name);
    }
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    // Exactly one slash joins the folder and the name, whether or not the folder ends with one.
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path.append(name);
    return path;
}
