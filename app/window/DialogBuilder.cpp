// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/DialogBuilder.h"

#include "app/playlist/view/PlayListCtrl.h"
#include "app/window/TipSlider.h"
#include "controls/SkinButton.h"
#include "map/WebBrowser2.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// One widget for each kind of row; a kind that the switch does not handle becomes a plain QWidget.
QWidget* MakeControl(const DialogControl& row, QWidget* parent) {
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case ControlKind::SkinButton: {
        auto* button = new CSkinButton(parent);
        button->setText(text);
        return button;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        // A row with kDefault makes the default button, the one Enter presses.
        button->setDefault(row.styles & ControlStyle::kDefault);
        return button;
    }
    case ControlKind::Browser:
        return new CWebBrowser2(parent);
    case ControlKind::Slider:
        // The kTooltips style decides whether the slider shows tips.
        return new CTipSlider(row.styles & ControlStyle::kTooltips, parent);
    case ControlKind::ListView:
        return new CPlayListCtrl(parent);
    case ControlKind::Static: {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        if (row.styles & ControlStyle::kCentre)
            label->setAlignment(Qt::AlignCenter);
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        // The application's window icon, drawn at 32 by 32 pixels.
        label->setPixmap(QApplication::windowIcon().pixmap(32, 32));
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    case ControlKind::UpDown: {
        auto* spin = new QSpinBox(parent);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        return spin;
    }
    case ControlKind::ComboBox:
        return new QComboBox(parent);
    }
    return new QWidget(parent);
}

} // namespace

// A widget the caller made for a row's id is reparented and used instead of a new one; a null
// entry in made counts as none.
DialogControls CreateDialogControls(const DialogTemplate& dialog, QWidget* parent,
                                    const std::map<int, QWidget*>& made) {
    DialogControls controls;
    for (const DialogControl& row : dialog.controls) {
        auto given = made.find(row.id);
        QWidget* widget = nullptr;
        if (given != made.end() && given->second) {
            widget = given->second;
            widget->setParent(parent);
        } else {
            widget = MakeControl(row, parent);
        }
        // The row's dialog units turned into pixels within the parent.
        const PixelRect r = DialogUnitsToPixels(row);
        widget->setGeometry(r.x, r.y, r.w, r.h);
        // ControlIdOf reads this property back.
        widget->setProperty("controlId", row.id);
        // Example: id 1001 is named "id1001"; all IDC_STATIC rows share the name "static".
        widget->setObjectName(row.id == IDC_STATIC ? QString("static") : QString("id%1").arg(row.id));
        widget->setEnabled(!(row.styles & ControlStyle::kDisabled));
        widget->setVisible(row.visible);
        // IDC_STATIC rows are only in inOrder; for a repeated id, byId keeps the later widget
        // while inOrder holds both.
        if (row.id != IDC_STATIC)
            controls.byId[row.id] = widget;
        controls.inOrder.push_back(widget);
    }
    return controls;
}

// A null widget, or one without the controlId property, gives IDC_STATIC.
int ControlIdOf(const QWidget* widget) {
    if (!widget)
        return IDC_STATIC;
    const QVariant id = widget->property("controlId");
    return id.isValid() ? id.toInt() : IDC_STATIC;
}
