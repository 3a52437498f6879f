// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The skinned button's decisions, free of any window system: which state image to
// paint, where its text goes, when the hover look starts and ends, which keys it eats.

// The four state images of a button, in the order SetBitmaps takes them.
enum class ButtonImage { Normal = 0, Hover = 1, Disabled = 2, Pressed = 3 };

// Disabled wins over pressed, pressed over hover: the pressed and disabled looks follow
// the button's own state, the hover look only the pointer.
ButtonImage ChooseButtonImage(bool enabled, bool pressed, bool hovered);

struct ButtonRect {
    int left;
    int top;
    int right;
    int bottom;
};

struct TextOrigin {
    int x;
    int y;
};

// Top-left corner of the text cell: centred with truncating division (so a text wider
// than the button starts a little left of it), one pixel right of the true centre.
TextOrigin PlaceButtonText(const ButtonRect& item, int textWidth, int textHeight);

// The hover look: on from the first pointer move over the button, off when the pointer
// leaves, when the button is pressed, or when the parent asks for it.
class SkinButtonHover final {
public:
    struct MoveResult {
        bool repaint;     // the hover look just started
        bool resetParent; // dragging with the left button held: tell the parent to drop its hover
    };

    MoveResult OnMouseMove(bool leftButtonDown);
    void Reset() { m_bHover = false; }
    bool IsHovered() const { return m_bHover; }

private:
    bool m_bHover = false;
};

// Virtual key codes the button swallows so that neither it nor its window acts on them.
inline constexpr int kKeyEnter = 0x0D;
inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKeySpace = 0x20;

bool IsSwallowedKey(int virtualKey);

// Sent to the button's parent while the pointer drags over a button, and accepted by a
// button to drop its hover look.
inline constexpr int WM_SKINBUTTON_RESETHOVER = 0x046C;
