// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// The dialog templates of the player's windows as tables: one row per control, in the
// order the dialog creates them, with its position in dialog units. The window layer turns
// each row into a widget of its kind.
enum class ControlKind {
    SkinButton, // the owner-drawn bitmap button
    PushButton, // a plain push button (the About box's OK)
    Browser,    // the embedded web browser
    Slider,
    ListView,
    Static,
    Icon, // a static showing the program's icon
    GroupBox,
    UpDown,
    ComboBox,
};

// Control styles that change what the window layer makes of a row.
namespace ControlStyle {
inline constexpr unsigned kNone = 0;
inline constexpr unsigned kDisabled = 1u << 0;
inline constexpr unsigned kCentre = 1u << 1;        // statics: centred text
inline constexpr unsigned kTooltips = 1u << 2;      // sliders: a tip follows the thumb
inline constexpr unsigned kNoTicks = 1u << 3;       // sliders
inline constexpr unsigned kReport = 1u << 4;        // list views: report view
inline constexpr unsigned kShowSelAlways = 1u << 5; // list views: selection kept visible
inline constexpr unsigned kMultiSelect = 1u << 6;   // list views
inline constexpr unsigned kDropDownList = 1u << 7;  // combo boxes
inline constexpr unsigned kDefault = 1u << 8;       // push buttons: the default button
} // namespace ControlStyle

inline constexpr int IDC_STATIC = -1; // a control without an id of its own
inline constexpr int kDialogOk = 1;   // the OK button's id

struct DialogControl {
    int id;
    ControlKind kind;
    int x, y, cx, cy; // dialog units
    unsigned styles;
    const char* text; // UTF-8; empty for none
    bool visible;
};

struct DialogTemplate {
    int id;
    int cx, cy; // dialog units
    const char* caption;
    std::span<const DialogControl> controls;
};

// A rectangle in pixels: left, top, width, height.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool operator==(const PixelRect&) const = default;
};

// Dialog units to pixels for the template's font: 1.5 pixels per horizontal and 1.625 per
// vertical unit. The four edges are mapped each and rounded, as a dialog maps its rects,
// so rows that touch in units still touch in pixels.
PixelRect DialogUnitsToPixels(int x, int y, int cx, int cy);
inline PixelRect DialogUnitsToPixels(const DialogControl& c) {
    return DialogUnitsToPixels(c.x, c.y, c.cx, c.cy);
}

// Template 102, the player window, and template 100, the About box.
const DialogTemplate& MainDialogTemplate();
const DialogTemplate& AboutDialogTemplate();
// The row of a template by control id; null when the template has none.
const DialogControl* FindDialogControl(const DialogTemplate& dialog, int id);
