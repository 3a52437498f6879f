// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

// The colours of the player's dark scheme, shared by the skin's palette (every window and
// dialog, their lists and scroll bars) and the playlist's rows. Text keeps a contrast of at
// least 4.5:1 to what it is drawn on, as WCAG 2 level AA asks of normal text; the skin
// file's style sheet (Skin/skin.smf) uses the same values.
struct SkinRgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const SkinRgb&) const = default;
};

namespace SkinColour {
inline constexpr SkinRgb kWindow{0x1e, 0x20, 0x26};     // window and dialog background
inline constexpr SkinRgb kWindowText{0xd0, 0xd3, 0xda}; // text on it
inline constexpr SkinRgb kLabel{0xa8, 0xac, 0xb7};      // the skin's quieter labels
inline constexpr SkinRgb kBase{0x15, 0x17, 0x1b};       // lists and fields
inline constexpr SkinRgb kAlternateBase{0x1a, 0x1c, 0x21};
inline constexpr SkinRgb kText{0xd0, 0xd3, 0xda};   // text in lists and fields
inline constexpr SkinRgb kButton{0x2a, 0x2d, 0x35}; // buttons, headers, scroll bars
inline constexpr SkinRgb kButtonText{0xd0, 0xd3, 0xda};
inline constexpr SkinRgb kHighlight{0x34, 0x65, 0xa4}; // the selection
inline constexpr SkinRgb kHighlightedText{0xff, 0xff, 0xff};
inline constexpr SkinRgb kToolTip{0x2a, 0x2d, 0x35};
inline constexpr SkinRgb kToolTipText{0xe0, 0xe3, 0xea};
inline constexpr SkinRgb kLink{0x8a, 0xb4, 0xf8};
inline constexpr SkinRgb kDisabledText{0x7a, 0x7e, 0x88}; // not read, only seen as off
// The playlist: slate text on a navy row, over the control's own dark grey.
inline constexpr SkinRgb kPlayListRowText{160, 172, 196};
inline constexpr SkinRgb kPlayListRowBackground{32, 41, 58};
inline constexpr SkinRgb kPlayListBackground{48, 48, 48};
} // namespace SkinColour

// The relative luminance of an sRGB colour, as WCAG 2 defines it: 0 for black, 1 for white.
inline double RelativeLuminance(SkinRgb colour) {
    const auto linear = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
inline double ContrastRatio(SkinRgb a, SkinRgb b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}
