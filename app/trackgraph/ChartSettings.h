// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

// The user's settings of the player's own windows (~/.config/rovana/rovana.conf), the same
// file whichever program shows them.
inline QSettings ChartSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("rovana"),
                     QStringLiteral("rovana"));
}
