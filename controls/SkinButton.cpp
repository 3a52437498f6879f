// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/SkinButton.h"

#include "res/BitmapResources.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// The text colour of every skinned button, whatever its state.
const QColor kTextColour(168, 172, 183);

int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter: // the keypad's Enter is the same key to the user
        return kKeyEnter;
    case Qt::Key_Space:
        return kKeySpace;
    default:
        return 0;
    }
}

} // namespace

CSkinButton::CSkinButton(QWidget* parent) : QAbstractButton(parent) {
    // Moves without a button held must arrive too: the first one starts the hover look.
    setMouseTracking(true);
}

bool CSkinButton::SetBitmaps(int normalId, int hoverId, int disabledId, int pressedId) {
    const int ids[] = {normalId, hoverId, disabledId, pressedId};
    for (std::size_t i = 0; i < m_images.size(); ++i)
        m_images[i] = QPixmap(BitmapResourcePath(ids[i]));
    m_sizeImage = m_images[static_cast<int>(ButtonImage::Normal)].size();
    updateGeometry();
    update();
    return !m_sizeImage.isEmpty();
}

void CSkinButton::SetTooltipText(const QString& text, bool activate) {
    if (text.isEmpty())
        return;
    // The widget's own tooltip is the one tool: setting it again only changes its text.
    setToolTip(text);
    m_bTipActive = activate;
    if (!activate && underMouse())
        QToolTip::hideText();
}

void CSkinButton::ResetHover() {
    m_hover.Reset();
    update();
}

bool CSkinButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: // claiming the key keeps the window's shortcuts from seeing it
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (IsSwallowedKey(VirtualKeyOf(static_cast<QKeyEvent*>(event)->key()))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::ToolTip:
        if (!m_bTipActive) {
            event->ignore();
            return true;
        }
        break;
    default:
        if (event->type() == SkinButtonResetHoverEvent::kType) {
            ResetHover();
            event->accept();
            return true;
        }
        break;
    }
    return QAbstractButton::event(event);
}

void CSkinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto state = ChooseButtonImage(isEnabled(), isDown(), m_hover.IsHovered());
    const QPixmap& image = m_images[static_cast<int>(state)];
    // A source of the normal image's size for every state: a smaller state image keeps
    // the normal image's scale (Qt clips the source to the image) instead of filling the button.
    if (!image.isNull() && !m_sizeImage.isEmpty())
        painter.drawPixmap(rect(), image, QRect(QPoint(0, 0), m_sizeImage));

    const QString label = text();
    if (label.isEmpty())
        return;
    const QFontMetrics metrics = painter.fontMetrics();
    const TextOrigin origin =
        PlaceButtonText({0, 0, width(), height()}, metrics.horizontalAdvance(label), metrics.height());
    painter.setPen(kTextColour);
    painter.drawText(origin.x, origin.y + metrics.ascent(), label);
}

void CSkinButton::mouseMoveEvent(QMouseEvent* event) {
    const auto result = m_hover.OnMouseMove(event->buttons() & Qt::LeftButton);
    if (result.repaint)
        update();
    QAbstractButton::mouseMoveEvent(event);
    if (result.resetParent && parentWidget()) {
        SkinButtonResetHoverEvent reset(this);
        QCoreApplication::sendEvent(parentWidget(), &reset);
    }
}

// Qt delivers no mouse events to a disabled widget, so a disabled button ignores presses already.
void CSkinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        ResetHover();
    QAbstractButton::mousePressEvent(event);
}

void CSkinButton::leaveEvent(QEvent* event) {
    ResetHover();
    QAbstractButton::leaveEvent(event);
}
