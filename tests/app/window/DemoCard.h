// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/TempDir.h"

#include <QProcess>
#include <QString>

#include <string>

// A card of three clips of clipSeconds each in dir/card, made by the same script a new user
// runs; empty when it could not be made.
inline std::string MakeDemoCard(const TempDir& dir, int clipSeconds) {
    const std::string card = (dir.path() / "card").string();
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start("bash", {ROVANA_SOURCE_DIR "/scripts/make-demo-card.sh", QString::fromStdString(card),
                          QString::number(clipSeconds)});
    if (!script.waitForFinished(180000) || script.exitCode() != 0)
        return {};
    return card;
}
