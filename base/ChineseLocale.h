// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// True when the user's language is Chinese as written in China: the messages' locale,
// taken from LC_ALL, else LC_MESSAGES, else LANG (the first one set and not empty), is
// zh_CN (any codeset or modifier) or plain zh. Read again at every call, so that a text
// shown later follows a changed environment.
bool IsChineseLocale();

// The same test on one locale name such as "zh_CN.UTF-8" or "en_US".
bool IsChineseChinaLocaleName(std::string_view name);
