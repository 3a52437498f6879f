// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "res/DialogTemplate.h"

#include <QWidget>

#include <map>
#include <vector>

// The widgets of a dialog template, made as children of the dialog in the template's order,
// each at its rectangle, shown or hidden and enabled as its row says. Each carries its
// control id in the property "controlId".
struct DialogControls {
    std::map<int, QWidget*> byId;  // controls with an id of their own
    std::vector<QWidget*> inOrder; // every control, in template order
    QWidget* Item(int id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }
};

// made: controls the caller has made already, by id; they are placed as their rows say
// and become the dialog's children in the template's order like the others.
DialogControls CreateDialogControls(const DialogTemplate& dialog, QWidget* parent,
                                    const std::map<int, QWidget*>& made = {});

// The control id a widget was made for; IDC_STATIC for none.
int ControlIdOf(const QWidget* widget);
