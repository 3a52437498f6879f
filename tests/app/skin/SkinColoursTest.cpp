// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's dark scheme keeps every text readable: a contrast of at least 4.5:1 to what
// it is drawn on, WCAG 2's level AA for normal text.
#include "app/skin/SkinColours.h"

#include <gtest/gtest.h>

namespace {

using namespace SkinColour;

TEST(ContrastRatio, MeasuresAsWcagDoes) {
    struct Case {
        SkinRgb a, b;
        double ratio;
    } const cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {0, 0, 0}, 21.0}, // either way round
        {{119, 119, 119}, {255, 255, 255}, 4.48},
        {{118, 118, 118}, {255, 255, 255}, 4.54}, // the lightest grey that passes on white
        {{83, 94, 114}, {32, 41, 58}, 2.23},      // the playlist's old slate on navy
        {{32, 41, 58}, {32, 41, 58}, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
}

TEST(SkinColours, EveryTextReachesAaContrastOnItsGround) {
    struct Case {
        const char* what;
        SkinRgb text, ground;
    } const cases[] = {
        {"playlist row", kPlayListRowText, kPlayListRowBackground},
        {"selected row", kHighlightedText, kHighlight},
        {"window text", kWindowText, kWindow},
        {"label", kLabel, kWindow},
        {"list or field", kText, kBase},
        {"alternate row", kText, kAlternateBase},
        {"list on the playlist's grey", kText, kPlayListBackground},
        {"button", kButtonText, kButton},
        {"column header", kLabel, kButton},
        {"tool tip", kToolTipText, kToolTip},
        {"link", kLink, kWindow},
        {"link in a list", kLink, kBase},
    };
    for (const Case& c : cases)
        EXPECT_GE(ContrastRatio(c.text, c.ground), 4.5) << c.what;
}

} // namespace
