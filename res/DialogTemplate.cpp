// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/DialogTemplate.h"

#include "res/ControlIds.h"

#include <cmath>

namespace {

using namespace ControlId;

using K = ControlKind;
namespace S = ControlStyle;

// Template 102: the player window. Rows the window keeps hidden are laid out all the same.
constexpr DialogControl kMainControls[] = {
    {kOpenFileButton, K::SkinButton, 320, 158, 55, 27, S::kNone, "", true},
    {kPlayButton, K::SkinButton, 122, 369, 39, 40, S::kNone, "", true},
    {kBrowser, K::Browser, 454, 21, 209, 213, S::kNone, "", true},
    {kPreviousItemButton, K::SkinButton, 7, 451, 39, 40, S::kNone, "", true},
    {kFastBackwardButton, K::SkinButton, 48, 451, 39, 40, S::kNone, "", true},
    {kLoadRecordDbButton, K::SkinButton, 212, 266, 33, 15, S::kDisabled, "", false},
    {kBackwardPlayButton, K::SkinButton, 198, 489, 39, 40, S::kNone, "", true},
    {kPauseButton, K::SkinButton, 69, 368, 39, 40, S::kNone, "", true},
    {kVolumeSlider, K::Slider, 295, 407, 113, 34, S::kNone, "Slider2", true},
    {kFastForwardButton, K::SkinButton, 89, 451, 39, 40, S::kNone, "", true},
    {kNextItemButton, K::SkinButton, 133, 447, 39, 40, S::kNone, "", true},
    {kMuteButton, K::SkinButton, 550, 405, 18, 17, S::kNone, "", true},
    {kPrintImageButton, K::SkinButton, 364, 418, 15, 17, S::kNone, "", true},
    {kSnapshotButton, K::SkinButton, 348, 418, 15, 16, S::kNone, "", true},
    {kFileSaveButton, K::SkinButton, 332, 417, 15, 16, S::kNone, "", true},
    {kCameraNameButton, K::SkinButton, 188, 220, 103, 16, S::kNone, "", false},
    {kSpareButton, K::SkinButton, 185, 132, 91, 16, S::kNone, "", false},
    {IDC_STATIC, K::Static, 453, 141, 141, 11, S::kNone, "Search List------------------------", false},
    {kPlayList, K::ListView, 455, 242, 206, 137, S::kReport | S::kShowSelAlways | S::kMultiSelect, "", true},
    {kMeter, K::Static, 193, 344, 125, 125, S::kNone, "", false},
    {kAngle1Readout, K::Static, 346, 352, 41, 13, S::kCentre, "", false},
    {kAngle2Readout, K::Static, 394, 352, 41, 13, S::kCentre, "", false},
    {kDigitReadoutHighest, K::Static, 432, 460, 15, 31, S::kCentre, "2", true},
    {DigitReadout(4), K::Static, 446, 460, 15, 31, S::kCentre, "", true},
    {DigitReadout(3), K::Static, 460, 460, 15, 31, S::kCentre, "", true},
    {DigitReadout(2), K::Static, 474, 460, 15, 31, S::kCentre, "", true},
    {DigitReadout(1), K::Static, 488, 460, 15, 31, S::kCentre, "", true},
    {kDigitReadoutUnits, K::Static, 502, 460, 15, 31, S::kCentre, "", true},
    {kGroupBox, K::GroupBox, 24, 321, 137, 49, S::kNone, "", false},
    {kProgressSlider, K::Slider, 12, 359, 419, 15, S::kTooltips | S::kNoTicks, "Slider1", true},
    {kZoomLabel, K::Static, 543, 481, 47, 8, S::kNone, "ZOOM", false},
    {kZoomSlider, K::Slider, 278, 270, 100, 15, S::kNone, "Slider1", false},
    {kZoomSpin, K::UpDown, 531, 474, 12, 14, S::kNone, "", false},
    {kDebugText, K::Static, 333, 327, 57, 8, S::kNone, "m_Debug_text", false},
    {kLatitudeText, K::Static, 551, 25, 57, 8, S::kNone, "Latitude", false},
    {kStopButton, K::SkinButton, 21, 371, 44, 34, S::kNone, "", true},
    {kMapTypeCombo, K::ComboBox, 589, 476, 104, 62, S::kDropDownList, "", false},
};

// Template 100: the About box. Its text names the program and what it is built on.
constexpr DialogControl kAboutControls[] = {
    {IDC_STATIC, K::Icon, 11, 14, 21, 20, S::kNone, "", true},
    {IDC_STATIC, K::Static, 44, 10, 190, 12, S::kNone, "Rovana " ROVANA_VERSION_TEXT, true},
    {IDC_STATIC, K::Static, 44, 24, 190, 18, S::kNone, "A dash camera's movies beside their GPS track.",
     true},
    {IDC_STATIC, K::Static, 44, 46, 190, 52, S::kNone,
     "Built on Qt 6 (LGPL 3), Qt WebEngine 6 with Chromium (LGPL 3; BSD and others), "
     "GStreamer 1.22 and its plugins (LGPL 2.1), Leaflet (BSD 2-Clause), topojson-client (ISC) and "
     "Natural Earth map data (public domain).",
     true},
    {kDialogOk, K::PushButton, 186, 104, 50, 14, S::kDefault, "OK", true},
};

// Sizes are in dialog units, and the caption is empty; the span covers the whole row array.
constexpr DialogTemplate kMain{102, 697, 609, "", kMainControls};
constexpr DialogTemplate kAbout{100, 245, 126, "About Rovana", kAboutControls};

// std::lround rounds halves away from zero, so 10.5 becomes 11.
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

PixelRect DialogUnitsToPixels(int x, int y, int cx, int cy) {
    // Each edge is scaled on its own. For x 7, cx 39: left 10.5→11, right 69, width 58. For y 451,
    // cy 40: top 732.875→733, bottom 797.875→798, height 65. Scaling the width directly would give
    // 58.5→59 instead.
    const int left = Round(x * 1.5), top = Round(y * 1.625);
    const int right = Round((x + cx) * 1.5), bottom = Round((y + cy) * 1.625);
    return {left, top, right - left, bottom - top};
}

// Both templates are namespace-scope constexpr objects, so the references stay valid for the whole
// run.
const DialogTemplate& MainDialogTemplate() {
    return kMain;
}

const DialogTemplate& AboutDialogTemplate() {
    return kAbout;
}

// A linear scan in template order that returns the first match. Since IDC_STATIC is shared, asking
// the About box for it yields its icon row.
const DialogControl* FindDialogControl(const DialogTemplate& dialog, int id) {
    for (const DialogControl& c : dialog.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}
