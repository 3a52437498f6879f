// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog units become pixels as a dialog maps its rectangles.
#include "res/DialogTemplate.h"

#include "res/ControlIds.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogTemplate, UnitsToPixelsRoundEachEdge) {
    const struct {
        int x, y, cx, cy;
        PixelRect pixels;
    } cases[] = {
        {454, 21, 209, 213, {681, 34, 314, 346}},   // the browser
        {455, 242, 206, 137, {683, 393, 309, 223}}, // the playlist as laid out
        {12, 359, 419, 15, {18, 583, 629, 25}},     // the progress slider as laid out
        {0, 0, 697, 609, {0, 0, 1046, 990}},        // the whole template
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialogUnitsToPixels(c.x, c.y, c.cx, c.cy), c.pixels) << c.x << "," << c.y;
}

TEST(DialogTemplate, EveryControlOfThePlayerWindowOnceWithItsVisibility) {
    const DialogTemplate& main = MainDialogTemplate();
    EXPECT_EQ(main.id, 102);
    int visible = 0;
    for (const DialogControl& c : main.controls) {
        if (c.id != IDC_STATIC) {
            EXPECT_EQ(FindDialogControl(main, c.id), &c) << c.id;
        }
        visible += c.visible;
    }
    EXPECT_EQ(main.controls.size(), 37u);
    EXPECT_EQ(visible, 23);
    EXPECT_FALSE(FindDialogControl(main, ControlId::kLoadRecordDbButton)->visible);
    EXPECT_EQ(std::string(FindDialogControl(main, ControlId::kDigitReadoutHighest)->text), "2");
}

} // namespace
