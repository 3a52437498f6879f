// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/skin/SkinPalette.h"

#include "app/skin/SkinColours.h"

#include <QColor>

namespace {

// An opaque colour from the three 8-bit channels.
QColor ToQColor(SkinRgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

QPalette SkinPalette() {
    using namespace SkinColour;
    // setColor without a group sets every group, so the Disabled colours below must come after
    // these, or these calls would overwrite them.
    QPalette palette;
    palette.setColor(QPalette::Window, ToQColor(kWindow));
    palette.setColor(QPalette::WindowText, ToQColor(kWindowText));
    palette.setColor(QPalette::Base, ToQColor(kBase));
    palette.setColor(QPalette::AlternateBase, ToQColor(kAlternateBase));
    palette.setColor(QPalette::Text, ToQColor(kText));
    // Hints in empty fields use the same grey as text that is switched off.
    palette.setColor(QPalette::PlaceholderText, ToQColor(kDisabledText));
    palette.setColor(QPalette::Button, ToQColor(kButton));
    palette.setColor(QPalette::ButtonText, ToQColor(kButtonText));
    palette.setColor(QPalette::BrightText, ToQColor(kHighlightedText));
    palette.setColor(QPalette::Highlight, ToQColor(kHighlight));
    palette.setColor(QPalette::HighlightedText, ToQColor(kHighlightedText));
    palette.setColor(QPalette::ToolTipBase, ToQColor(kToolTip));
    palette.setColor(QPalette::ToolTipText, ToQColor(kToolTipText));
    palette.setColor(QPalette::Link, ToQColor(kLink));
    // darker(115) divides the colour's brightness by 1.15, so kLink's 248 becomes about 216.
    palette.setColor(QPalette::LinkVisited, ToQColor(kLink).darker(115));
    // The bevels the style draws around buttons, frames and scroll bars, from the button's
    // colour: light above, dark below.
    const QColor button = ToQColor(kButton);
    // lighter and darker scale kButton's brightness of 53: 150 gives about 80, 125 about 66, 130
    // about 41 and 170 about 31.
    palette.setColor(QPalette::Light, button.lighter(150));
    palette.setColor(QPalette::Midlight, button.lighter(125));
    palette.setColor(QPalette::Mid, button.darker(130));
    palette.setColor(QPalette::Dark, button.darker(170));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // Controls that are off: their text dims, the selection greys.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ToQColor(kDisabledText));
    // A selection in a control that is off takes the button's grey, not the blue.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, ToQColor(kButton));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, ToQColor(kDisabledText));
    return palette;
}
