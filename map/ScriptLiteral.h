// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// text (UTF-8) as a JavaScript string literal in double quotes, in plain ASCII: quotes,
// backslashes, control characters, "<", ">", "&", "'" and everything past ASCII are
// written as \uXXXX, so the literal never ends early, never closes a <script> element and
// reads back as the same text. Bytes that are not UTF-8 read back as U+FFFD.
std::string QuoteScriptString(std::string_view text);

// A script that calls the page's global function `name` with args as strings and
// evaluates to 0 when the page has no such function, [1] when the function returned
// nothing, [1, result] when it returned a value, and [2] when it threw.
std::string BuildScriptCall(std::string_view name, const std::vector<std::string>& args);
