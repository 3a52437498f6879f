// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program says on its terminal. Normally only real problems: Rovana's own
// categories ("rovana.*") from warnings up, and nothing of the browser engine's start-up
// report; verbose adds Rovana's informational messages. Rules the user gives in
// QT_LOGGING_RULES still take precedence. Call before the application object.
void SetUpTerminalLog(bool verbose);
