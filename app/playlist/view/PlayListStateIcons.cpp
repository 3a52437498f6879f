// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/view/PlayListStateIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Drawn at twice the size the list shows, so that a high-density screen gets it sharp.
constexpr int kSide = 24;

template <typename Draw> QIcon DrawnIcon(const QColor& colour, Draw draw) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon PlayListPlayIcon(const QColor& colour) {
    return DrawnIcon(colour, [](QPainter& painter) {
        QPainterPath triangle;
        triangle.moveTo(5, 3);
        triangle.lineTo(21, 12);
        triangle.lineTo(5, 21);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    });
}

QIcon PlayListPauseIcon(const QColor& colour) {
    return DrawnIcon(colour, [](QPainter& painter) {
        painter.drawRect(QRectF(5, 3, 5, 18));
        painter.drawRect(QRectF(14, 3, 5, 18));
    });
}
