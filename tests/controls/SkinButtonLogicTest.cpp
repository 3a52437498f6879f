// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/SkinButtonLogic.h"

#include <gtest/gtest.h>

namespace {

// All eight combinations of the three flags: any disabled case gives Disabled, any enabled and
// pressed case gives Pressed, and Hover needs enabled, not pressed and hovered.
TEST(ChooseButtonImage, DisabledBeatsPressedBeatsHover) {
    struct Case {
        bool enabled, pressed, hovered;
        ButtonImage expected;
    };
    const Case cases[] = {
        {true, false, false, ButtonImage::Normal},    {true, false, true, ButtonImage::Hover},
        {true, true, false, ButtonImage::Pressed},    {true, true, true, ButtonImage::Pressed},
        {false, false, false, ButtonImage::Disabled}, {false, false, true, ButtonImage::Disabled},
        {false, true, false, ButtonImage::Disabled},  {false, true, true, ButtonImage::Disabled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseButtonImage(c.enabled, c.pressed, c.hovered), c.expected)
            << "enabled " << c.enabled << " pressed " << c.pressed << " hovered " << c.hovered;
}

// The item rectangle is left, top, right, bottom: {10, 20, 110, 60} is 100 by 40, so x = 10 + (100
// - 40) / 2 + 1 = 41 and y = 20 + (40 - 10) / 2 = 35.
TEST(PlaceButtonText, CentresWithTruncatingDivisionOnePixelRight) {
    struct Case {
        const char* what;
        ButtonRect item;
        int textWidth, textHeight;
        TextOrigin expected;
    };
    // For text wider than the button, (50 - 61) / 2 truncates to -5, plus one gives -4; rounding
    // down would give -5. Likewise (20 - 25) / 2 gives -2, not -3.
    const Case cases[] = {
        {"80-wide text on a 198-wide button", {0, 0, 198, 28}, 80, 16, {60, 6}},
        {"odd slack rounds toward zero", {0, 0, 58, 61}, 21, 14, {19, 23}},
        {"offset item rectangle", {10, 20, 110, 60}, 40, 10, {41, 35}},
        {"empty text", {0, 0, 69, 45}, 0, 0, {35, 22}},
        // wider or taller than the button: truncation toward zero, not toward minus infinity
        {"text wider than the button", {0, 0, 50, 20}, 61, 25, {-4, -2}},
        {"odd negative slack", {0, 0, 35, 37}, 40, 40, {-1, -1}},
    };
    for (const Case& c : cases) {
        const TextOrigin at = PlaceButtonText(c.item, c.textWidth, c.textHeight);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST(SkinButtonHover, RepaintsOnFirstMoveOnlyAndResets) {
    SkinButtonHover hover;
    EXPECT_FALSE(hover.IsHovered());

    // Only the first move after construction or Reset changes the image to hover, so only it asks
    // for a repaint.
    auto move = hover.OnMouseMove(false);
    EXPECT_TRUE(move.repaint);
    EXPECT_FALSE(move.resetParent);
    EXPECT_TRUE(hover.IsHovered());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(hover.OnMouseMove(false).repaint) << "move " << i + 2;

    hover.Reset(); // pointer left, button pressed, or the parent asked
    EXPECT_FALSE(hover.IsHovered());
    EXPECT_TRUE(hover.OnMouseMove(false).repaint);
}

// resetParent follows the dragging flag on each move, whether or not the button is already
// hovered, so the second dragging move still asks.
TEST(SkinButtonHover, DraggingTellsTheParentOnEveryMove) {
    SkinButtonHover hover;
    EXPECT_TRUE(hover.OnMouseMove(true).resetParent);
    EXPECT_TRUE(hover.OnMouseMove(true).resetParent);
    EXPECT_FALSE(hover.OnMouseMove(false).resetParent);
}

TEST(IsSwallowedKey, OnlySpaceEnterAndEscape) {
    struct Case {
        int key;
        bool swallowed;
    };
    // Tab, Delete, a letter, zero and a negative code must all pass through unswallowed.
    const Case cases[] = {
        {kKeySpace, true},          {kKeyEnter, true},     {kKeyEscape, true}, {0x09 /* Tab */, false},
        {0x2E /* Delete */, false}, {0x41 /* A */, false}, {0, false},         {-1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSwallowedKey(c.key), c.swallowed) << "key " << c.key;
}

} // namespace
