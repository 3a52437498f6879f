// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/StartupMovies.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/RovanaDlg.h"
#include "tests/app/window/DemoCard.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/TempDir.h"

#include <QSettings>

#include <cstdio>
#include <gtest/gtest.h>

// The window shown with its settings kept in `settings`, playing a demo card of three
// 4-second clips made in dir, which join into one trip. Call it through
// ASSERT_NO_FATAL_FAILURE.
inline void OpenDemoTrip(CRovanaDlg& dialog, const TempDir& dir, const TempDir& settings) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings.path().string()));
    const std::string card = MakeDemoCard(dir, 4);
    ASSERT_FALSE(card.empty());
    dialog.SetStartupMovies(CollectStartupMovies({card}, stderr));
    ASSERT_TRUE(ShowWindow(dialog));
    ASSERT_TRUE(WaitFor([&] { return dialog.Trip().CurrentTrip()->clips.size() == 3; }));
}
