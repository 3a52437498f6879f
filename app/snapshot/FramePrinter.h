// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/CommandPorts.h"

class QWidget;

// Print Image on the desktop's printers: the print dialog, then the whole frame across the
// page's printable width. Without any printer set up, a message says so.
class CFramePrinter final : public IFramePrinter {
public:
    explicit CFramePrinter(QWidget* window) : m_window(window) {}

    void PrintFrame(const std::uint8_t* dib, std::size_t size) override;

private:
    QWidget* m_window;
};
