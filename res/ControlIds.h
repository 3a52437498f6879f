// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The player window's controls by id, named once: the dialog template, the message table,
// the window's handlers and the tests use these names. The numbers are the template's.
namespace ControlId {
inline constexpr int kOpenFileButton = 1001;
inline constexpr int kPlayButton = 1002;
inline constexpr int kBrowser = 1003;
inline constexpr int kPreviousItemButton = 1007;
inline constexpr int kFastBackwardButton = 1008;
inline constexpr int kLoadRecordDbButton = 1009; // hidden and disabled
inline constexpr int kBackwardPlayButton = 1010;
inline constexpr int kPauseButton = 1011;
inline constexpr int kVolumeSlider = 1012;
inline constexpr int kFastForwardButton = 1013;
inline constexpr int kNextItemButton = 1014;
inline constexpr int kMuteButton = 1015;
inline constexpr int kPrintImageButton = 1016;
inline constexpr int kSnapshotButton = 1017;
inline constexpr int kFileSaveButton = 1018;
inline constexpr int kCameraNameButton = 1020; // hidden; carries the camera's name
inline constexpr int kSpareButton = 1021;      // hidden
inline constexpr int kPlayList = 1025;
inline constexpr int kMeter = 1026; // the hidden static the needle meter is bound to
inline constexpr int kAngle1Readout = 1030;
inline constexpr int kAngle2Readout = 1031;
// The six-digit readout: one static a digit, the highest digit first.
inline constexpr int kDigitReadoutHighest = 1032;
inline constexpr int kDigitReadoutUnits = 1037;
inline constexpr int kGroupBox = 1038; // hidden
inline constexpr int kProgressSlider = 1039;
inline constexpr int kZoomLabel = 1048;
inline constexpr int kZoomSlider = 1049;
inline constexpr int kZoomSpin = 1053;
inline constexpr int kDebugText = 1054;    // hidden
inline constexpr int kLatitudeText = 1055; // hidden
inline constexpr int kStopButton = 1056;
inline constexpr int kMapTypeCombo = 1060;

// The digit readout's control for a decimal place: place 0 is the units digit.
constexpr int DigitReadout(int place) {
    return kDigitReadoutUnits - place;
}
} // namespace ControlId
