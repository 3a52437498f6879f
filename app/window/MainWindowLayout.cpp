// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MainWindowLayout.h"

#include "res/ControlIds.h"

namespace {

using namespace ControlId;

// Each rectangle is x, y, width, height: the five transport buttons stand on y 580 and are 61
// high, while mute and volume stand on y 590 and are 36 high.
constexpr MovedControl kMoved[] = {
    {kPreviousItemButton, {30, 580, 58, 61}}, {kStopButton, {85, 580, 58, 61}},
    {kPlayButton, {140, 580, 58, 61}},        {kPauseButton, {195, 580, 58, 61}},
    {kNextItemButton, {250, 580, 59, 61}},    {kMuteButton, {360, 590, 35, 36}},
    {kVolumeSlider, {400, 590, 250, 36}},     {kOpenFileButton, {715, 580, 64, 61}},
    {kFileSaveButton, {776, 580, 64, 61}},    {kSnapshotButton, {837, 580, 63, 61}},
    {kPrintImageButton, {898, 580, 64, 61}},
};

// The slider keeps its template height; the list keeps its left, top and width and ends
// 8 pixels above the row.
constexpr MovedControl kMended[] = {
    {kProgressSlider, {40, 518, 580, 24}},
    {kPlayList, {683, 393, 309, 572 - 393}},
};

// Example: x 440 plus width 180 ends at 620, where the slider ends (40 + 580); its top at 543 is
// just under the slider's bottom at 542, and its bottom at 563 is above the row at 580.
constexpr PixelRect kPlayTime = {440, 543, 180, 20};

// Each entry is a control id, then the bitmap ids for normal, hover, disabled and pressed; Play
// shows 150, with 151 on hover.
constexpr ButtonImages kImages[] = {
    {kOpenFileButton, 172, 171, 172, 170},     {kPlayButton, 150, 151, 150, 150},
    {kPauseButton, 147, 148, 147, 147},        {kLoadRecordDbButton, 172, 171, 173, 170},
    {kBackwardPlayButton, 153, 152, 153, 134}, {kFastForwardButton, 138, 139, 138, 140},
    {kFastBackwardButton, 141, 142, 141, 143}, {kNextItemButton, 144, 145, 144, 144},
    {kPreviousItemButton, 135, 136, 135, 135}, {kFileSaveButton, 160, 159, 160, 160},
    {kSnapshotButton, 162, 163, 162, 162},     {kPrintImageButton, 165, 166, 165, 165},
    {kMuteButton, 156, 157, 156, 156},         {kStopButton, 273, 274, 273, 273},
    {kCameraNameButton, 167, 169, 167, 169},   {kSpareButton, 169, 168, 169, 168},
};

// The texts are string literals, so the pointers stay valid for the whole run; the camera name and
// spare buttons have images but no tip.
constexpr ButtonTip kTips[] = {
    {kOpenFileButton, "Open File"},
    {kPlayButton, "Play"},
    {kPauseButton, "Pause"},
    {kLoadRecordDbButton, "Load Record DB"},
    {kBackwardPlayButton, "Backward Play"},
    {kFastForwardButton, "Fast Forward"},
    {kFastBackwardButton, "Fast Backward"},
    {kNextItemButton, "Next Item"},
    {kPreviousItemButton, "Previous Item"},
    {kFileSaveButton, "File Save"},
    {kSnapshotButton, "Snapshot"},
    {kPrintImageButton, "Print Image"},
    {kMuteButton, "Mute"},
    {kStopButton, "Stop"},
};

} // namespace

// The arrays are constexpr with static storage, so the spans returned here never dangle.
std::span<const MovedControl> MovedControls() {
    return kMoved;
}

std::span<const MovedControl> MendedControls() {
    return kMended;
}

std::span<const ButtonImages> ButtonImageTable() {
    return kImages;
}

PixelRect PlayTimeRect() {
    return kPlayTime;
}

// Returned by value, as it is not in the table: 154 for normal, disabled and pressed, 155 on
// hover.
ButtonImages SoundOnMuteImages() {
    return {kMuteButton, 154, 155, 154, 154};
}

std::span<const ButtonTip> ButtonTips() {
    return kTips;
}
