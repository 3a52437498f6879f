// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/NowPlaying.h"

#include <QFile>

#include <algorithm>

namespace {

QString Clock(int seconds, bool withHours) {
    seconds = std::max(seconds, 0);
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (withHours)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace

QString PlayTimeText(int elapsedSeconds, int totalSeconds) {
    // Both halves in one form, so the text keeps its width while the movie plays.
    const bool withHours = std::max(elapsedSeconds, totalSeconds) >= 3600;
    return Clock(elapsedSeconds, withHours) + QStringLiteral(" / ") + Clock(totalSeconds, withHours);
}

QString MovieWindowTitle(const std::string& path) {
    const QString program = QStringLiteral("Rovana");
    // The name as the file system spells it, whatever its bytes.
    const QString name = QFile::decodeName(QByteArray::fromStdString(path)).section(QLatin1Char('/'), -1);
    return name.isEmpty() ? program : name + QStringLiteral(" - ") + program;
}
