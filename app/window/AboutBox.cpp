// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/AboutBox.h"

#include "app/window/DialogBuilder.h"
#include "app/window/PlayerShortcuts.h"
#include "res/DialogTemplate.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The licence, then the player window's keys as a table of two columns.
QString LicenceAndKeys() {
    // The licence paragraph, a Keys heading, then one table row per key line.
    QString html =
        QStringLiteral("<p>Rovana is free software under the GNU General Public License, version 3 "
                       "or later (GPL-3.0-or-later).</p><p><b>Keys</b></p><table>");
    for (const QString& row : PlayerKeyList()) {
        // A line without a tab shows its first cell and an empty second, as value gives an empty
        // string for a missing cell; escaping shows characters such as < and & as they are.
        const QStringList cells = row.split(QLatin1Char('\t'));
        html += QStringLiteral("<tr><td style=\"padding-right: 12px\">%1</td><td>%2</td></tr>")
                    .arg(cells.value(0).toHtmlEscaped(), cells.value(1).toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

} // namespace

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
    const DialogTemplate& dialog = AboutDialogTemplate();
    setWindowTitle(QString::fromUtf8(dialog.caption));
    // The template's size in pixels, before the label grows it.
    const PixelRect size = DialogUnitsToPixels(0, 0, dialog.cx, dialog.cy);
    const DialogControls controls = CreateDialogControls(dialog, this);
    // Without an OK push button nothing is connected or moved.
    auto* ok = qobject_cast<QPushButton*>(controls.Item(kDialogOk));
    if (ok)
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Below the template's text and above its button; the box grows to hold it.
    auto* keys = new QLabel(LicenceAndKeys(), this);
    keys->setObjectName(QStringLiteral("aboutKeys"));
    keys->setWordWrap(true);
    // 11 dialog units in from each side and 100 down; height 0, as adjustSize sets it.
    const PixelRect area = DialogUnitsToPixels(11, 100, dialog.cx - 22, 0);
    keys->setFixedWidth(area.w);
    keys->move(area.x, area.y);
    // After the width is fixed, so the height fits the wrapped text.
    keys->adjustSize();
    // The label's height plus 6 pixels: the OK button moves down by this, and the box grows by it.
    const int grow = keys->height() + 6;
    if (ok)
        ok->move(ok->x(), ok->y() + grow);
    setFixedSize(size.w, size.h + grow);
}
