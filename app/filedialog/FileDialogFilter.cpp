// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filedialog/FileDialogFilter.h"

#include <algorithm>

namespace {

// Only ASCII letters count, so bytes of other scripts pass through ToQtNamePattern unchanged.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The patterns are split on ';', blanks are trimmed, and empty pieces are dropped. Each piece is
// converted and then joined with spaces, skipping any that repeat: with eitherCase, "*.mov; *.MOV"
// gives the single "*.[mM][oO][vV]".
std::string QtPatterns(std::string_view patterns, bool eitherCase) {
    std::vector<std::string> seen;
    std::string out;
    while (!patterns.empty()) {
        const std::size_t end = patterns.find(';');
        const std::string_view pattern = TrimBlanks(patterns.substr(0, end));
        patterns = end == std::string_view::npos ? std::string_view() : patterns.substr(end + 1);
        if (pattern.empty())
            continue;
        std::string qtPattern = ToQtNamePattern(pattern, eitherCase);
        // "*.mov" and "*.MOV" match the same names once either case matches.
        if (std::find(seen.begin(), seen.end(), qtPattern) != seen.end())
            continue;
        if (!out.empty())
            out += ' ';
        out += qtPattern;
        seen.push_back(std::move(qtPattern));
    }
    return out;
}

} // namespace

// "*.mov" with eitherCase becomes "*.[mM][oO][vV]". Without eitherCase, a pattern other than "*.*"
// is returned as written.
std::string ToQtNamePattern(std::string_view pattern, bool eitherCase) {
    if (pattern == "*.*")
        return "*";
    if (!eitherCase)
        return std::string(pattern);
    std::string out;
    out.reserve(pattern.size() * 4);
    bool inSet = false;
    for (const char c : pattern) {
        // A '[' opens a set and a ']' closes it; the brackets themselves are copied by the else
        // branch below.
        if (c == '[' || c == ']')
            inSet = c == '[';
        if (IsLetter(c) && !inSet) {
            out += '[';
            out += Lower(c);
            out += Upper(c);
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

// Each round reads a label up to '|' and its patterns up to the next '|'. "Movie
// File(*.mov)|*.mov|All File(*.*)|*.*||" gives "Movie File(*.mov) (*.mov)" and "All File(*.*)
// (*)". The leftover "|" then ends the loop at bar == 0.
std::vector<std::string> ToQtNameFilters(std::string_view filter, bool eitherCase) {
    std::vector<std::string> filters;
    while (!filter.empty()) {
        const std::size_t bar = filter.find('|');
        if (bar == 0 || bar == std::string_view::npos)
            break; // "||" or a text without patterns ends the list
        const std::string_view text = filter.substr(0, bar);
        filter.remove_prefix(bar + 1);
        const std::size_t next = filter.find('|');
        const std::string_view patterns = filter.substr(0, next);
        filter = next == std::string_view::npos ? std::string_view() : filter.substr(next + 1);
        // A label followed by an empty pattern field ends the list there.
        if (patterns.empty())
            break;
        filters.push_back(std::string(text) + " (" + QtPatterns(patterns, eitherCase) + ")");
    }
    return filters;
}
