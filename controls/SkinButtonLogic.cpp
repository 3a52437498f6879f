// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/SkinButtonLogic.h"

ButtonImage ChooseButtonImage(bool enabled, bool pressed, bool hovered) {
    if (!enabled)
        return ButtonImage::Disabled;
    if (pressed)
        return ButtonImage::Pressed;
    return hovered ? ButtonImage::Hover : ButtonImage::Normal;
}

TextOrigin PlaceButtonText(const ButtonRect& item, int textWidth, int textHeight) {
    // C++ integer division truncates toward zero, which is the rounding wanted here.
    return {item.left + (item.right - textWidth - item.left) / 2 + 1,
            item.top + (item.bottom - textHeight - item.top) / 2};
}

SkinButtonHover::MoveResult SkinButtonHover::OnMouseMove(bool leftButtonDown) {
    const bool started = !m_bHover;
    m_bHover = true;
    return {started, leftButtonDown};
}

bool IsSwallowedKey(int virtualKey) {
    return virtualKey == kKeyEscape || virtualKey == kKeyEnter || virtualKey == kKeySpace;
}
