/*
 * Turns a classic file dialog filter into the list of Qt name filters. The outer loop takes a
 * shown text and its patterns at each step, and QtPatterns rewrites the patterns into Qt's
 * space-separated form.
 */
#include "FileDialogFilter.h"

namespace {

// Splits on ';', drops empty pieces and turns "*.*" into "*". For example, "*.mov;;*.*" gives
// "*.mov *".
std::string QtPatterns(std::string_view patterns) {
    std::string out;
    while (!patterns.empty()) {
        const std::size_t end = patterns.find(';');
        std::string_view pattern = patterns.substr(0, end);
        patterns = end == std::string_view::npos ? std::string_view() : patterns.substr(end + 1);
        if (pattern.empty())
            continue;
        if (pattern == "*.*")
            pattern = "*";
        if (!out.empty())
            out += ' ';
        out += pattern;
    }
    return out;
}

} // namespace

// For example, "Movie File(*.mov)|*.mov|All File(*.*)|*.*||" gives "Movie File(*.mov) (*.mov)" and
// "All File(*.*) (*)". After the second pair only "|" is left, so bar is 0 and the loop ends.
std::vector<std::string> ToQtNameFilters(std::string_view filter) {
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
        // A text followed directly by "||" or by the end of the string has no patterns and ends
        // the list.
        if (patterns.empty())
            break;
        filters.push_back(std::string(text) + " (" + QtPatterns(patterns) + ")");
    }
    return filters;
}
