// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ChineseLocale.h"

#include <cstdlib>

bool IsChineseChinaLocaleName(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "zh")
        return true; // Chinese without a territory reads as Simplified Chinese of China
    return name == "zh_CN" || name == "zh-CN";
}

bool IsChineseLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return IsChineseChinaLocaleName(value);
    }
    return false;
}
