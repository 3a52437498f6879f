// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The needle meter bound to the hidden static 1026. The player makes, binds and destroys
// it, but never shows it or gives it a value.
class CMeter final {
public:
    void Bind(QWidget* control) { m_pControl = control; }
    QWidget* Control() const { return m_pControl; }

private:
    QWidget* m_pControl = nullptr;
};
