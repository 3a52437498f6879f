// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// Icon 128, the player's icon, in every size drawn for it.
QIcon WindowIcon();
