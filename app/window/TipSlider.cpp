// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/TipSlider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolTip>

CTipSlider::CTipSlider(bool withTip, QWidget* parent) : QSlider(Qt::Horizontal, parent), m_bWithTip(withTip) {
    // actionTriggered comes before the slider applies the action: report once it has.
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this] { QTimer::singleShot(0, this, [this] { emit userScrolled(); }); });
    connect(this, &QAbstractSlider::sliderReleased, this, &CTipSlider::userScrolled);
    if (m_bWithTip) {
        connect(this, &QAbstractSlider::sliderPressed, this, &CTipSlider::ShowTipAtThumb);
        connect(this, &QAbstractSlider::sliderMoved, this, &CTipSlider::ShowTipAtThumb);
    }
}

void CTipSlider::SetTipText(const QString& text) {
    if (!m_bWithTip)
        return;
    m_tipText = text;
    setToolTip(text);
    if (isSliderDown())
        ShowTipAtThumb();
}

void CTipSlider::ShowTipAtThumb() {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    QToolTip::showText(mapToGlobal(handle.topLeft() - QPoint(0, handle.height())), m_tipText, this);
}

void CTipSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && maximum() > minimum()) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->position().toPoint())) {
            // The thumb's centre goes under the pointer: the value whose thumb is centred there.
            const QRect groove =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            const int span = groove.width() - handle.width();
            const int x = event->position().toPoint().x() - groove.x() - handle.width() / 2;
            setSliderPosition(
                QStyle::sliderValueFromPosition(minimum(), maximum(), x, span, option.upsideDown));
            // Now under the pointer, the thumb is taken as if pressed there: a drag goes on.
        }
    }
    QSlider::mousePressEvent(event);
}
