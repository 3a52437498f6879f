// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/SkinButtonLogic.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPixmap>
#include <QSize>

#include <array>

class CSkinButton;

// Sent synchronously to a skinned button's parent for every pointer move that drags over
// the button with the left button held. Its type keeps the window message's number. The
// player window lets it pass; a skinned button that receives it drops its hover look.
class SkinButtonResetHoverEvent final : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(WM_SKINBUTTON_RESETHOVER);

    explicit SkinButtonResetHoverEvent(CSkinButton* button) : QEvent(kType), m_pButton(button) {}
    CSkinButton* button() const { return m_pButton; }

private:
    CSkinButton* m_pButton;
};

// The player's push button: paints one of four bitmaps (normal, hover, disabled, pressed)
// stretched to its size, draws its text over it, shows a tooltip, and eats Space, Enter
// and Escape. Clicks are the ordinary button signals. It fills no background of its own:
// where it has no image, the window behind it shows.
class CSkinButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit CSkinButton(QWidget* parent = nullptr);

    // Loads the four state images from the bitmap resources with these ids. An id that
    // names no bitmap leaves that state without an image. Every state is copied from a
    // source of the normal image's size. Returns whether the normal image was loaded.
    bool SetBitmaps(int normalId, int hoverId, int disabledId, int pressedId);
    // Sets the tooltip's text and switches it on or off; an empty text changes nothing.
    void SetTooltipText(const QString& text, bool activate);
    void ResetHover();

    // The normal image's size; a button without one has no size of its own to suggest.
    QSize sizeHint() const override {
        return m_sizeImage.isEmpty() ? QAbstractButton::sizeHint() : m_sizeImage;
    }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::array<QPixmap, 4> m_images; // indexed by ButtonImage
    QSize m_sizeImage{0, 0};         // of the normal image: the source size for every state
    SkinButtonHover m_hover;
    bool m_bTipActive = true;
};
